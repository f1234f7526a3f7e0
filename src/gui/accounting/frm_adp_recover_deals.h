#pragma once

#include "gui/app/custom_dialog_form.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace raz {

namespace acct {
class TAdpRecovery;
}

// "ADP Recover Deal Records": the deal numbers to fetch from the ADP DMS
// (typed in capitals, letters and digits only) and their recovery status.
// "&New" adds a row and puts the cursor in it, "&Delete" removes the current
// row (asking when it holds a number), "&Send" recovers every listed deal.
class TfrmAdpRecoverDeals : public TCustomDialogForm {
    Q_OBJECT
public:
    TfrmAdpRecoverDeals(acct::TAdpRecovery& recovery, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QPushButton* button(const QString& objectName) const;
    QLabel* statusPanel() const { return m_status; }

    void newRow();
    void deleteRow();
    void send();

private:
    void updateButtons();
    QStringList numbers() const;

    acct::TAdpRecovery& m_recovery;
    QTableWidget* m_grid;
    QLabel* m_status;
};

} // namespace raz
