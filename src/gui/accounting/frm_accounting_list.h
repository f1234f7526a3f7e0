#pragma once

#include "gui/app/custom_child_form.h"

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace raz {

// "Accounting List": the posting status of each business day (AIPostStatus),
// several rows selectable. "&New" posts a day chosen in "New Posting
// Request", "&Transmit" posts the selected row's day again, "&Delete" removes
// rows from this work station. The posting itself is the caller's (the
// accounting dialog over the host link); postingOption tells the questions
// whether the interface only validates.
class TfrmAccountingList : public TCustomChildForm {
    Q_OBJECT
public:
    struct Services {
        std::function<void(const QString& day)> post; // "mm/dd/yyyy"
        std::function<QString()> postingOption;       // "S", "P", "V" (R&R: empty)
        // The accounting date the "New Posting Request" dialog gives; empty when cancelled.
        std::function<QString()> askDate;
    };

    explicit TfrmAccountingList(Services services, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QPushButton* button(const QString& objectName) const;
    void refresh();

    void newPosting();
    void transmit();
    void deleteRows();
    // "Displa&y": the posting status report of the selected days, previewed.
    void display();

    // The dialog "New Posting Request"; empty when cancelled.
    static QString askAccountingDate(QWidget* parent);

private:
    QList<int> selectedRows() const;
    QString createQuestion(const QString& day) const;
    void showMessage();

    Services m_services;
    QTableWidget* m_grid;
    QPlainTextEdit* m_message;
};

} // namespace raz
