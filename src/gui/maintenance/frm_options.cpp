/*
 * Shows the options frame for one company as a modal dialog with OK and Cancel. OK goes through
 * accept, which closes the dialog only when the frame's save succeeds. Execute builds the dialog
 * on the stack, hands the accounting callback to the frame and calls it once more after
 * acceptance.
 */
#include "gui/maintenance/frm_options.h"

#include "gui/maintenance/fra_options.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

TfrmOptions::TfrmOptions(int companyId, QWidget* parent)
    : TCustomDialogForm(parent), m_frame(new TfraOptions(companyId, this)), m_ok(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setEnterAsTab(true);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frame, 1);
    layout->addWidget(buttons);
    // OK is wired to the overridden accept, so the save runs before the dialog can close.
    connect(m_ok, &QPushButton::clicked, this, &TfrmOptions::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOptions::accept()
{
    // A refused stations row keeps the window open.
    if (m_frame->save())
        TCustomDialogForm::accept();
}

bool TfrmOptions::Execute(QWidget* parent, int companyId, std::function<void()> accountingChanged)
{
    TfrmOptions window(companyId, parent);
    window.frame()->setAccountingChanged(accountingChanged);
    const bool ok = window.exec() == QDialog::Accepted;
    // An empty callback is skipped here.
    if (ok && accountingChanged)
        accountingChanged();
    return ok;
}

} // namespace raz
