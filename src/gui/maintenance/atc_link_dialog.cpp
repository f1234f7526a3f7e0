/*
 * Shows a form for an ATC customer name, user name and masked password, and passes them to
 * TAtcLink::link through a gateway held by reference. The static run builds the dialog on the
 * stack, runs it modally and returns true only if a link was made. The gateway must therefore
 * outlive that call.
 */
#include "gui/maintenance/atc_link_dialog.h"

#include "app/prompt.h"
#include "maintenance/atc_link.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

TAtcLinkDialog::TAtcLinkDialog(TGateway& gateway, QWidget* parent)
    : TCustomDialogForm(parent), m_gateway(gateway), m_name(new QLineEdit(this)), m_user(new QLineEdit(this)),
      m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("dlgATCLink"));
    setWindowTitle(QStringLiteral("ATC Customer Information"));
    m_name->setObjectName(QStringLiteral("edtATCCustomerName"));
    m_user->setObjectName(QStringLiteral("edtATCUserName"));
    m_password->setObjectName(QStringLiteral("edtATCPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ATC Customer Name"), m_name);
    form->addRow(QStringLiteral("ATC Username"), m_user);
    form->addRow(QStringLiteral("ATC Password"), m_password);
    m_name->setAccessibleName(QStringLiteral("ATC Customer Name"));
    m_user->setAccessibleName(QStringLiteral("ATC Username"));
    m_password->setAccessibleName(QStringLiteral("ATC Password"));
    auto* ok = new QPushButton(QStringLiteral("&Link"), this);
    ok->setObjectName(QStringLiteral("btnLink"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Link goes to link() and not to accept(). Pressing it never closes the dialog by itself, so a
    // failed attempt leaves the entries in place for another try.
    connect(ok, &QPushButton::clicked, this, &TAtcLinkDialog::link);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TAtcLinkDialog::link()
{
    const TAtcLink::Outcome outcome = TAtcLink::link(m_gateway, m_name->text(), m_user->text(), m_password->text());
    // The outcome's text is shown whether or not the link succeeded; only a linked outcome closes
    // the dialog with Accepted.
    Prompt::current().information(outcome.text);
    if (outcome.linked)
        accept();
}

bool TAtcLinkDialog::run(TGateway& gateway, QWidget* parent)
{
    TAtcLinkDialog dialog(gateway, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace raz
