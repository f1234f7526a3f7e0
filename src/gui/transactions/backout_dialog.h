#pragma once

#include "gui/app/custom_dialog_form.h"
#include "host/transmission_dialogs.h"

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace raz {

// "Registration Backout": the plate's disposition, the reason for voiding a
// completed registration and its explanation. "Continue" needs all three (the
// disposition only while the group offers a choice).
class TBackoutDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    // warehouseChoice: the plate kind offers "Return to Warehouse"; without it
    // "Return to Inventory" is chosen and the group hidden.
    explicit TBackoutDialog(bool warehouseChoice, QWidget* parent = nullptr);

    // The reasons; the code of each is its letter by position (A to G).
    static const QStringList& reasons();

    // Runs the dialog: disposition 0 warehouse, 1 inventory, 2 cancelled.
    TransmissionDialogs::BackoutChoice Ask();
    TransmissionDialogs::BackoutChoice choice() const;

    QRadioButton* warehouse() const { return m_warehouse; }
    QRadioButton* inventory() const { return m_inventory; }
    QComboBox* reason() const { return m_reason; }
    QPlainTextEdit* text() const { return m_text; }
    QPushButton* continueButton() const { return m_continue; }
    QGroupBox* dispositionGroup() const { return m_group; }

private:
    void updateContinue();

    QGroupBox* m_group;
    QRadioButton* m_warehouse;
    QRadioButton* m_inventory;
    QComboBox* m_reason;
    QPlainTextEdit* m_text;
    QPushButton* m_continue;
    QPushButton* m_cancel;
};

} // namespace raz
