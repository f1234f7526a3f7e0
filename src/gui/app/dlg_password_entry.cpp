/*
 * Runs the support-password dialog. The user ID is forced to upper case and OK is enabled only
 * while both boxes hold text. tryAccept hands the pair to a TSupportPassword checker, whose
 * verdict decides whether to accept, retry or refuse. ask() wraps a modal run for callers that
 * only need a yes or no.
 */
#include "gui/app/dlg_password_entry.h"

#include "app/prompt.h"
#include "gui/controls/upper_case_validator.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

// Delegates to the full constructor with the checker built from the project's key.
TdlgPasswordEntry::TdlgPasswordEntry(const QString& presetUser, QWidget* parent)
    : TdlgPasswordEntry(presetUser, TSupportPassword::fromProject(), parent)
{
}

TdlgPasswordEntry::TdlgPasswordEntry(const QString& presetUser, TSupportPassword checker, QWidget* parent)
    : TCustomDialogForm(parent),
      m_checker(std::move(checker)),
      m_user(new QLineEdit(this)),
      m_password(new QLineEdit(this)),
      m_ok(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("dlgPasswordEntry"));
    setWindowTitle(QStringLiteral("Password Entry"));
    m_user->setObjectName(QStringLiteral("edtUserID"));
    // Both boxes take at most 8 characters, and the validator upper-cases the user ID.
    m_user->setMaxLength(8);
    m_user->setValidator(new TUpperCaseValidator(m_user));
    m_user->setText(presetUser.trimmed().toUpper());
    m_user->setAccessibleName(QStringLiteral("User ID"));
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(8);
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&User ID:"), m_user);
    form->addRow(QStringLiteral("&Password:"), m_password);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(300);

    connect(m_user, &QLineEdit::textChanged, this, &TdlgPasswordEntry::updateState);
    connect(m_password, &QLineEdit::textChanged, this, &TdlgPasswordEntry::updateState);
    connect(m_ok, &QPushButton::clicked, this, &TdlgPasswordEntry::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    updateState();
    (m_user->text().isEmpty() ? m_user : m_password)->setFocus();
}

void TdlgPasswordEntry::updateState()
{
    // Spaces alone don't count as a user ID, but any password character counts.
    m_ok->setEnabled(!m_user->text().trimmed().isEmpty() && !m_password->text().isEmpty());
}

void TdlgPasswordEntry::tryAccept()
{
    if (!m_ok->isEnabled())
        return;
    // The checker keeps its own count of tries, so repeated Wrong results can turn into Exhausted.
    switch (m_checker.check(m_user->text(), m_password->text())) {
    case TSupportPassword::Check::Accepted:
        accept();
        return;
    case TSupportPassword::Check::Wrong:
        Prompt::current().error(TSupportPassword::invalidText());
        // Only the password is cleared after a wrong try; the user ID stays for the next attempt.
        m_password->clear();
        m_password->setFocus();
        return;
    case TSupportPassword::Check::Exhausted:
        Prompt::current().error(TSupportPassword::invalidText());
        // Refusing after the error message ends the dialog with ask() returning false.
        reject();
        return;
    }
}

bool TdlgPasswordEntry::ask(QWidget* parent, const QString& presetUser)
{
    // With no parent given, the active window becomes the parent so the dialog centres over it.
    TdlgPasswordEntry dialog(presetUser, parent ? parent : QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace raz
