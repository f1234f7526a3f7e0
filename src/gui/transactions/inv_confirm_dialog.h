#pragma once

#include "gui/app/custom_dialog_form.h"
#include "host/transmission_dialogs.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace raz {

// "Commit/Abandon": the plate the host reserved for a registration, read
// only, with the host's messages; the dealer accepts the plate or marks it
// missing or damaged. Plate kinds that carry no inventory plate offer no choice.
class TInvConfirmDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TInvConfirmDialog(const TransmissionDialogs::InventoryConfirmation& info, QWidget* parent = nullptr);

    // The chosen disposition code ("A", "SM", "SD"); empty on Cancel.
    QString Ask();
    QString chosenCode() const;

    // Plate kinds whose disposition cannot be chosen.
    static bool fixedDisposition(const QString& plateKind);

    QLineEdit* box(const QString& name) const;
    QListWidget* messages() const { return m_messages; }
    QGroupBox* dispositionGroup() const { return m_group; }
    QButtonGroup* dispositions() const { return m_buttons; }
    QPushButton* continueButton() const { return m_continue; }

private:
    QListWidget* m_messages;
    QGroupBox* m_group;
    QButtonGroup* m_buttons;
    QPushButton* m_continue;
    QPushButton* m_cancel;
};

} // namespace raz
