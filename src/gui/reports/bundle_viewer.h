#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QPushButton;

namespace raz {

// The bundle viewer: the company's bundle dates (newest first, with their
// marks) and, for the chosen date, its stored reports one after another in
// reverse table order ("&Next Report", "&Previous Report"); "&Print" prints
// every report of the date in table order.
class TBundleViewer : public QWidget {
    Q_OBJECT
public:
    explicit TBundleViewer(QWidget* parent = nullptr);
    ~TBundleViewer() override;

    // Reads the dates of the active company's bundle folder again.
    void reload();
    void chooseDate(const QString& shown);
    void NextReport();
    void PreviousReport();
    void PrintReports();
    // Every page of stored reports onto a printer, in the order given.
    static void printFiles(const QStringList& files, QPrinter& printer);

    QStringList files() const { return m_files; }
    int currentIndex() const { return m_index; }

private:
    void showCurrent();

    QListWidget* m_dates = nullptr;
    QPdfView* m_view = nullptr;
    QPdfDocument* m_document = nullptr;
    QLabel* m_name = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_print = nullptr;
    QString m_folder;
    QString m_day;
    QStringList m_files; // preview order
    int m_index = -1;
};

} // namespace raz
