#pragma once

#include "reports/report_output.h"

#include <QDialog>
#include <QList>
#include <QPicture>
#include <memory>

class QLabel;
class QPrinter;
class QScrollArea;

namespace raz {

// The print preview of a report. Pages are drawn as they are looked at, one
// at a time, so the first page of a report over a hundred thousand rows shows
// at once; pages already seen are kept as recorded drawings. "&Print..."
// prints the whole report on a printer the user chooses.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreview(TReportJob job, QWidget* parent = nullptr);
    ~TReportPreview() override;

    int currentPage() const { return m_current + 1; }
    // Pages drawn so far (all of them once the last page has been reached).
    int pagesDrawn() const { return int(m_pictures.size()); }
    bool atLastPage() const;
    void showPage(int index);

    // The whole report on a printer (the configured one, or a printer dialog's choice).
    static void print(const TReportJob& job, QPrinter& printer);

    // Installs the desktop's report outputs: this preview (destination 1) and
    // the default printer (destination 2) until the printing setup replaces it.
    static void installOutputs(QWidget* parent);

private:
    bool ensurePage(int index);
    void render();
    void updateButtons();

    TReportJob m_job;
    std::unique_ptr<ReportRowSource> m_rows;
    std::unique_ptr<TReportPaginator> m_pages;
    QList<QPicture> m_pictures;
    int m_current = 0;
    double m_zoom = 1.0;
    QLabel* m_page = nullptr;
    QLabel* m_pageText = nullptr;
    QScrollArea* m_scroll = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
};

} // namespace raz
