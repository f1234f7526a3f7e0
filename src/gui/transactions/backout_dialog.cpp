/*
 * Asks how to back out a registration: what happens to the plate, a void reason from a fixed list,
 * and a free-text explanation. Continue stays disabled until a reason is picked, the text is
 * non-blank, and a disposition is chosen whenever the group is shown. Ask runs the dialog and
 * turns the controls into a BackoutChoice through choice().
 */
#include "gui/transactions/backout_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace raz {

const QStringList& TBackoutDialog::reasons()
{
    // The order matters, because choice() codes a reason by its index: the first is "A" and
    // "Other" at index 6 is "G".
    static const QStringList list = {
        QStringLiteral("Incorrect Fees Returned"),
        QStringLiteral("Incorrect Customer Name Returned"),
        QStringLiteral("Incorrect Customer Address Returned"),
        QStringLiteral("Incorrect Lease Name and/or Address Returned"),
        QStringLiteral("Customer Failure to Update Name/Address at BMV Branch"),
        QStringLiteral("PC Failure to Print Documentation at Deal Completion"),
        QStringLiteral("Other"),
    };
    return list;
}

TBackoutDialog::TBackoutDialog(bool warehouseChoice, QWidget* parent)
    : TCustomDialogForm(parent), m_group(new QGroupBox(QStringLiteral(" Plate Disposition "), this)),
      m_warehouse(new QRadioButton(QStringLiteral("Return to Warehouse"), m_group)),
      m_inventory(new QRadioButton(QStringLiteral("Return to Inventory"), m_group)), m_reason(new QComboBox(this)),
      m_text(new QPlainTextEdit(this)), m_continue(new QPushButton(QStringLiteral("Continue"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("BackoutDialog"));
    setWindowTitle(QStringLiteral("Registration Backout"));
    m_group->setObjectName(QStringLiteral("rgDisposition"));
    m_warehouse->setObjectName(QStringLiteral("rbWarehouse"));
    m_inventory->setObjectName(QStringLiteral("rbInventory"));
    m_reason->setObjectName(QStringLiteral("cbReason"));
    m_text->setObjectName(QStringLiteral("memReason"));
    m_continue->setObjectName(QStringLiteral("btnContinue"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* intro = new QPlainTextEdit(this);
    intro->setObjectName(QStringLiteral("memIntro"));
    intro->setReadOnly(true);
    intro->setPlainText(QStringLiteral("Are you sure you want to VOID this transaction?\n"
                                       "Choose disposition type and press 'Continue' to continue \n"
                                       "to backout.\n"
                                       "Press 'Cancel' to abort."));
    // The intro box is sized to its four lines plus 14 pixels, e.g. 4 × 16 + 14 = 78 for a
    // 16-pixel line spacing.
    intro->setFixedHeight(intro->fontMetrics().lineSpacing() * 4 + 14);
    // The read-only intro takes no focus, so Tab moves between the controls the user fills in.
    intro->setFocusPolicy(Qt::NoFocus);

    auto* groupLayout = new QHBoxLayout(m_group);
    groupLayout->addWidget(m_warehouse);
    groupLayout->addWidget(m_inventory);

    auto* reasonLabel = new QLabel(QStringLiteral("VOID Reason"), this);
    reasonLabel->setBuddy(m_reason);
    m_reason->addItems(reasons());
    // Starting with no reason selected (index -1) forces an explicit choice before Continue is
    // enabled.
    m_reason->setCurrentIndex(-1);
    m_reason->setToolTip(QStringLiteral("Select a reason for voiding this deal"));
    auto* note = new QLabel(QStringLiteral("Select one of the void reasons from above, then enter the correct information "
                                           "as it appears on the dealer paperwork"),
                            this);
    note->setWordWrap(true);
    m_text->setToolTip(QStringLiteral("Enter detailed reason for voiding this transaction"));
    // With tab-changes-focus, Tab leaves the explanation box instead of inserting a tab character.
    m_text->setTabChangesFocus(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_continue);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_group);
    layout->addWidget(reasonLabel);
    layout->addWidget(m_reason);
    layout->addWidget(note);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(460, 400);

    // Without the warehouse choice, "Return to Inventory" is preset and the group is disabled and
    // hidden. updateContinue then treats the disposition as given.
    if (!warehouseChoice) {
        m_inventory->setChecked(true);
        m_group->setEnabled(false);
        m_group->setVisible(false);
    }
    // Every input that affects the Continue condition triggers updateContinue, and the call at the
    // end sets the initial disabled state.
    connect(m_warehouse, &QRadioButton::toggled, this, &TBackoutDialog::updateContinue);
    connect(m_inventory, &QRadioButton::toggled, this, &TBackoutDialog::updateContinue);
    connect(m_reason, &QComboBox::currentIndexChanged, this, &TBackoutDialog::updateContinue);
    connect(m_text, &QPlainTextEdit::textChanged, this, &TBackoutDialog::updateContinue);
    connect(m_continue, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    updateContinue();
}

void TBackoutDialog::updateContinue()
{
    // A disabled group counts as a chosen disposition. Otherwise one of the two radio buttons must
    // be checked.
    const bool disposition = !m_group->isEnabled() || m_warehouse->isChecked() || m_inventory->isChecked();
    m_continue->setEnabled(disposition && m_reason->currentIndex() >= 0 && !m_text->toPlainText().trimmed().isEmpty());
}

TransmissionDialogs::BackoutChoice TBackoutDialog::choice() const
{
    TransmissionDialogs::BackoutChoice c;
    // Warehouse gives 0 and inventory 1. Neither checked gives 2.
    c.disposition = m_warehouse->isChecked() ? 0 : m_inventory->isChecked() ? 1 : 2;
    const int r = m_reason->currentIndex();
    // Index 0 gives "A" and index 3 gives "D". No selection gives an empty reason.
    c.reason = r >= 0 ? QString(QChar(u'A' + r)) : QString();
    c.text = m_text->toPlainText().trimmed();
    return c;
}

TransmissionDialogs::BackoutChoice TBackoutDialog::Ask()
{
    // A rejected dialog returns a default-constructed BackoutChoice instead of reading the
    // controls.
    if (exec() != QDialog::Accepted)
        return {};
    return choice();
}

} // namespace raz
