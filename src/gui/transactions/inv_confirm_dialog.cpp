/*
 * Shows the host's inventory confirmation in read-only boxes, with the host messages listed below
 * and a radio group offering the first three plate dispositions. Each button's id is its index in
 * PlateDisposition::all(), and chosenCode maps the checked id back to that entry's code. Ask
 * returns that code, or an empty string on Cancel. For plate kinds named in fixedDisposition the
 * group is disabled, so the preselected first disposition is the one returned.
 */
#include "gui/transactions/inv_confirm_dialog.h"

#include "maintenance/lookup_codes.h"
#include "transactions/plate_disposition.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace raz {

// The kind is trimmed and upper-cased before matching, so " ls " matches "LS"; an empty kind
// matches none.
bool TInvConfirmDialog::fixedDisposition(const QString& plateKind)
{
    static const QStringList kinds = {QStringLiteral("T"), QStringLiteral("W"), QStringLiteral("L"),
                                      QStringLiteral("LS"), QStringLiteral("LP"), QStringLiteral("LO")};
    return kinds.contains(plateKind.trimmed().toUpper());
}

TInvConfirmDialog::TInvConfirmDialog(const TransmissionDialogs::InventoryConfirmation& info, QWidget* parent)
    : TCustomDialogForm(parent), m_messages(new QListWidget(this)),
      m_group(new QGroupBox(QStringLiteral(" Plate Disposition "), this)), m_buttons(new QButtonGroup(this)),
      m_continue(new QPushButton(QStringLiteral("&Continue"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cance&l"), this))
{
    setObjectName(QStringLiteral("InvConfirmDialog"));
    setWindowTitle(QStringLiteral("Commit/Abandon"));
    m_messages->setObjectName(QStringLiteral("lstMessages"));
    m_group->setObjectName(QStringLiteral("rgDisposition"));
    m_continue->setObjectName(QStringLiteral("btnContinue"));
    m_continue->setToolTip(QStringLiteral("Accept inventory and fees"));
    m_continue->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* form = new QFormLayout;
    // Each box is named so that box() can find it later, and its rows appear in the order the
    // calls are made.
    auto addBox = [&](const char* name, const QString& caption, const QString& value) {
        auto* box = new QLineEdit(value, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        form->addRow(caption, box);
    };
    addBox("edtControl", QStringLiteral("Control:"), info.control);
    addBox("edtPlate", QStringLiteral("Plate No:"), info.plate);
    addBox("edtTradeTitle", QStringLiteral("Transaction ID:"), info.transactionId);
    addBox("edtPlateExpDate", QStringLiteral("Expiration Date:"), info.expires);
    addBox("edtRegType", QStringLiteral("Type of Registration:"),
           LookupCodes::description(QStringLiteral("TRANSTYPE"), info.plateKind));
    m_messages->addItems(info.messages);

    auto* groupLayout = new QVBoxLayout(m_group);
    const auto& codes = PlateDisposition::all();
    // Only entries 0 to 2 of PlateDisposition::all() become buttons, and each button id equals its
    // index in that list, which chosenCode relies on.
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(codes[i].text, m_group);
        rb->setObjectName(QStringLiteral("rb") + codes[i].code);
        m_buttons->addButton(rb, i);
        groupLayout->addWidget(rb);
    }
    // The group is exclusive, so with the first choice checked, checkedId stays at 0 or above from
    // now on.
    m_buttons->button(0)->setChecked(true);
    // Disabling the group keeps the first choice checked, so fixed plate kinds always return the
    // code at index 0.
    m_group->setEnabled(!fixedDisposition(info.plateKind));

    auto* side = new QHBoxLayout;
    side->addLayout(form, 1);
    side->addWidget(m_group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_continue);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(m_messages, 1);
    layout->addLayout(buttons);
    resize(560, 380);

    connect(m_continue, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TInvConfirmDialog::box(const QString& name) const
{
    // The lookup is by object name, such as "edtPlate"; any other name gives null.
    return findChild<QLineEdit*>(name);
}

QString TInvConfirmDialog::chosenCode() const
{
    const int id = m_buttons->checkedId();
    // An id of -1 (nothing checked) gives an empty code, the same result Ask gives on Cancel.
    return id >= 0 ? PlateDisposition::all().at(id).code : QString();
}

QString TInvConfirmDialog::Ask()
{
    return exec() == QDialog::Accepted ? chosenCode() : QString();
}

} // namespace raz
