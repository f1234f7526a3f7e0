/*
 * Puts the host link's questions to the desktop user as modal TFieldDialog forms parented to the
 * widget given at construction. Each method builds a form from named fields, attaches a check that
 * returns the first problem it finds or an empty text, runs the form and reads the fields back by
 * name. A cancelled form gives std::nullopt, or false for the set-up, which then leaves the
 * settings as they were. The communications log opens in the separate log viewer instead.
 */
#include "gui/host/host_link_windows.h"

#include "app/log_file.h"
#include "gui/app/field_dialog.h"
#include "gui/app/log_view_dialog.h"

#include <QFile>
#include <QRegularExpression>

namespace raz {

using Field = TFieldDialog::Field;
using Kind = TFieldDialog::Kind;

// Gives the chosen method, as the check compares it ("E" or "M"), and the trimmed contact; nothing
// when the user cancels.
std::optional<THostLinkDialogs::AuthPreference> THostLinkWindows::authPreference(const QString& user)
{
    TFieldDialog dialog(QStringLiteral("Verification Method"),
                        QStringLiteral("How should the host reach %1 to verify a password reset?").arg(user),
                        {Field{QStringLiteral("cbMethod"), QStringLiteral("&Method:"), Kind::Choice, 0,
                               {QStringLiteral("E=Email"), QStringLiteral("M=Mobile No.")}},
                         Field{QStringLiteral("edtContact"), QStringLiteral("&Address or number:"), Kind::Text, 80, {}}},
                        m_parent);
    // An e-mail address needs its at sign.
    dialog.AllowedKeys(QStringLiteral("@"), dialog.box(QStringLiteral("edtContact")));
    // The check reads the fields as they stand when it runs and returns the first message that
    // applies, or an empty text when the contact suits the method.
    dialog.setCheck([&dialog] {
        const QString contact = dialog.value(QStringLiteral("edtContact")).trimmed();
        if (contact.isEmpty())
            return QStringLiteral("Enter the address or number.");
        // The host refuses what it cannot reach: say so here, keeping what was typed.
        static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
        static const QRegularExpression phone(QStringLiteral("^[0-9 ()+.-]{10,}$"));
        // The method is read again on each check, so switching it after typing re-judges the same
        // contact against the other pattern.
        if (dialog.value(QStringLiteral("cbMethod")) == QLatin1String("E") && !email.match(contact).hasMatch())
            return QStringLiteral("Enter an e-mail address such as name@example.com.");
        if (dialog.value(QStringLiteral("cbMethod")) == QLatin1String("M") && !phone.match(contact).hasMatch())
            return QStringLiteral("Enter a mobile number of at least 10 digits.");
        return QString();
    });
    // The address is what the clerk types; the method rarely changes.
    if (QWidget* contact = dialog.box(QStringLiteral("edtContact")))
        contact->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Trimmed again, so what is returned is exactly what the check judged.
    return AuthPreference{dialog.value(QStringLiteral("cbMethod")), dialog.value(QStringLiteral("edtContact")).trimmed()};
}

// All three fields are returned as typed, untrimmed; the current password is not judged here.
std::optional<THostLinkDialogs::PasswordChange> THostLinkWindows::passwordUpdate(const QString& cmf, const QString& user)
{
    TFieldDialog dialog(QStringLiteral("Update Password"), QStringLiteral("User %1 of %2").arg(user, cmf),
                        {Field{QStringLiteral("edtOldPassword"), QStringLiteral("&Current password:"), Kind::Password, 8, {}},
                         Field{QStringLiteral("edtNewPassword"), QStringLiteral("&New password:"), Kind::Password, 8, {}},
                         Field{QStringLiteral("edtConfirm"), QStringLiteral("C&onfirm new password:"), Kind::Password, 8, {}}},
                        m_parent);
    // Only the new password's minimum of 3 characters and its match with the confirmation are
    // checked.
    dialog.setCheck([&dialog] {
        if (dialog.value(QStringLiteral("edtNewPassword")).size() < 3)
            return QStringLiteral("The new password needs 3 to 8 characters.");
        if (dialog.value(QStringLiteral("edtNewPassword")) != dialog.value(QStringLiteral("edtConfirm")))
            return QStringLiteral("The new password and its confirmation differ.");
        return QString();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PasswordChange{dialog.value(QStringLiteral("edtOldPassword")), dialog.value(QStringLiteral("edtNewPassword")),
                          dialog.value(QStringLiteral("edtConfirm"))};
}

// A path of "P" labels the code as a support PIN; any other path asks for an auth code. The host's
// own message becomes the form's prompt.
std::optional<THostLinkDialogs::ResetConfirmation> THostLinkWindows::passwordReset(const QString& path,
                                                                                  const QString& hostMessage)
{
    const QString codeLabel = path == QLatin1String("P") ? QStringLiteral("&Support PIN:") : QStringLiteral("&Auth code:");
    TFieldDialog dialog(QStringLiteral("Reset Password"), hostMessage,
                        {Field{QStringLiteral("edtCode"), codeLabel, Kind::Text, 20, {}},
                         Field{QStringLiteral("edtNewPassword"), QStringLiteral("&New password:"), Kind::Password, 8, {}},
                         Field{QStringLiteral("edtConfirm"), QStringLiteral("C&onfirm new password:"), Kind::Password, 8, {}}},
                        m_parent);
    dialog.setCheck([&dialog] {
        // A code of only spaces counts as empty, and the code is returned trimmed.
        if (dialog.value(QStringLiteral("edtCode")).trimmed().isEmpty())
            return QStringLiteral("Enter the code you were given.");
        if (dialog.value(QStringLiteral("edtNewPassword")) != dialog.value(QStringLiteral("edtConfirm")))
            return QStringLiteral("The new password and its confirmation differ.");
        return QString();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ResetConfirmation{dialog.value(QStringLiteral("edtCode")).trimmed(), dialog.value(QStringLiteral("edtNewPassword")),
                             dialog.value(QStringLiteral("edtConfirm"))};
}

// With no texts the prompt line says there are none; otherwise the prompt is empty and the list
// holds the texts read-only.
void THostLinkWindows::showMessages(const QStringList& texts)
{
    TFieldDialog dialog(QStringLiteral("Messages"), texts.isEmpty() ? QStringLiteral("No messages.") : QString(),
                        {Field{QStringLiteral("lstMessages"), QString(), Kind::ReadOnlyList, 0, texts}}, m_parent);
    dialog.resize(520, 360);
    dialog.exec();
}

// Writes into settings only when the user accepts; on cancel it returns false and settings keeps
// its old values.
bool THostLinkWindows::configuration(HostLinkSettings& settings)
{
    TFieldDialog dialog(QStringLiteral("Communications Setup"), QString(),
                        {Field{QStringLiteral("edtAddress"), QStringLiteral("Host &address:"), Kind::Text, 64, {}},
                         Field{QStringLiteral("edtPort"), QStringLiteral("&Port:"), Kind::Number, 5, {}},
                         Field{QStringLiteral("edtCertificate"), QStringLiteral("&Certificate:"), Kind::File, 0, {}},
                         Field{QStringLiteral("edtTimeout"), QStringLiteral("&Time-out (seconds):"), Kind::Number, 3, {}}},
                        m_parent);
    // The form opens on the current settings, with the port and time-out turned into text.
    dialog.setValue(QStringLiteral("edtAddress"), settings.address);
    dialog.setValue(QStringLiteral("edtPort"), QString::number(settings.port));
    dialog.setValue(QStringLiteral("edtCertificate"), settings.certificatePath);
    dialog.setValue(QStringLiteral("edtTimeout"), QString::number(settings.timeoutSeconds));
    dialog.setCheck([&dialog] {
        // Text that is not a number becomes 0 and is refused like any port outside 1 to 65535,
        // e.g. "80a" gives 0.
        const int port = dialog.value(QStringLiteral("edtPort")).toInt();
        if (port < 1 || port > 65535)
            return QStringLiteral("The port is a number from 1 to 65535.");
        if (dialog.value(QStringLiteral("edtAddress")).trimmed().isEmpty())
            return QStringLiteral("Enter the host's address.");
        const QString cert = dialog.value(QStringLiteral("edtCertificate"));
        // An empty certificate path is allowed; a named file must exist at the moment of the
        // check.
        if (!cert.isEmpty() && !QFile::exists(cert))
            return QStringLiteral("The certificate file does not exist.");
        return QString();
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.address = dialog.value(QStringLiteral("edtAddress")).trimmed();
    settings.port = dialog.value(QStringLiteral("edtPort")).toInt();
    settings.certificatePath = dialog.value(QStringLiteral("edtCertificate"));
    // The time-out has no check in the form: an empty or zero entry is stored as 1 second.
    settings.timeoutSeconds = qMax(1, dialog.value(QStringLiteral("edtTimeout")).toInt());
    return true;
}

// The log object lives on the stack for as long as the viewer runs.
void THostLinkWindows::showCommunicationsLog(const QString& path, QWidget* parent)
{
    TLogFile log(QStringLiteral("Communications Log"), path);
    TLogViewDialog viewer(log, parent);
    viewer.Execute();
}

} // namespace raz
