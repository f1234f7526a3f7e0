#pragma once

#include "host/host_link_settings.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace raz {

// The host link's own forms: what it asks of a person beyond a message box. The
// desktop client shows dialogs; unattended runs and the command line decline
// (each form then counts as cancelled); tests answer from a script.
class THostLinkDialogs {
public:
    struct AuthPreference {
        QString method; // "E" e-mail, "M" mobile
        QString contact;
    };
    struct PasswordChange {
        QString oldPassword;
        QString newPassword;
        QString confirmation;
    };
    struct ResetConfirmation {
        QString code; // authorisation code or support PIN
        QString newPassword;
        QString confirmation;
    };

    virtual ~THostLinkDialogs() = default;

    // Verification method of the signed-on user.
    virtual std::optional<AuthPreference> authPreference(const QString& user) = 0;
    virtual std::optional<PasswordChange> passwordUpdate(const QString& cmf, const QString& user) = 0;
    // After a reset request: path "A" or "P", with the host's instructions.
    virtual std::optional<ResetConfirmation> passwordReset(const QString& path, const QString& hostMessage) = 0;
    virtual void showMessages(const QStringList& texts) = 0;
    // Edits the link's settings; true when the person confirmed the changes.
    virtual bool configuration(HostLinkSettings& settings) = 0;
};

// Declines every form: for runs with nobody at the screen.
class DeclineHostLinkDialogs : public THostLinkDialogs {
public:
    std::optional<AuthPreference> authPreference(const QString&) override { return std::nullopt; }
    std::optional<PasswordChange> passwordUpdate(const QString&, const QString&) override { return std::nullopt; }
    std::optional<ResetConfirmation> passwordReset(const QString&, const QString&) override { return std::nullopt; }
    void showMessages(const QStringList&) override {}
    bool configuration(HostLinkSettings&) override { return false; }
};

} // namespace raz
