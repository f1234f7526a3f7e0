#pragma once

#include "gui/app/custom_child_form.h"
#include "reports/report_catalog.h"
#include "reports/report_sql.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolBox;

namespace raz {

class TBundleViewer;

// The reports window: two navigation groups ("System" with the bundle
// viewer, "Title\Registration" with the management reports), the date-range
// page with "Get Dates" (the report in the preview) and "Export Report" (the
// report's export file), and the bundle viewer.
class TfrmReports : public TCustomChildForm {
    Q_OBJECT
public:
    explicit TfrmReports(QWidget* parent = nullptr);
    ~TfrmReports() override;

    // Chooses a report of the Title\Registration group by caption, or "Bundle".
    void choose(const QString& caption);
    const TReportInfo* currentReport() const { return m_report; }
    // The values of the date-range page.
    TReportValues values() const;

    void GetDates();
    void ExportReport();

    // Asks for the export file's name (a save dialog; tests replace it).
    void setSaveNameAsker(std::function<QString(const QString& filter)> asker) { m_askName = std::move(asker); }
    // The Qt form of a "text|pattern|text|pattern" filter.
    static QString qtFilter(const QString& delphiFilter);

private:
    void buildNavigation();
    void buildDatePage();
    void updatePage();

    const TReportInfo* m_report = nullptr;
    QToolBox* m_groups = nullptr;
    QListWidget* m_system = nullptr;
    QListWidget* m_titleReg = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_caption = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_cmfLabel = nullptr;
    QLineEdit* m_cmf = nullptr;
    QLabel* m_docLabel = nullptr;
    QComboBox* m_docState = nullptr;
    QPushButton* m_getDates = nullptr;
    QPushButton* m_export = nullptr;
    TBundleViewer* m_bundle = nullptr;
    std::function<QString(const QString&)> m_askName;
};

} // namespace raz
