#pragma once

#include "host/host_link.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"
#include "support/suite_test_host.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace raz::test {

// Answers the host link's forms from what the test put in, and records what it was shown.
class ScriptedHostDialogs : public THostLinkDialogs {
public:
    std::optional<AuthPreference> nextAuthPreference;
    std::optional<PasswordChange> nextPasswordChange;
    // Called with the host's instructions once the host has sent its code.
    std::function<std::optional<ResetConfirmation>(const QString& hostMessage)> answerReset;
    QStringList shownMessages;

    std::optional<AuthPreference> authPreference(const QString&) override { return nextAuthPreference; }
    std::optional<PasswordChange> passwordUpdate(const QString&, const QString&) override { return nextPasswordChange; }
    std::optional<ResetConfirmation> passwordReset(const QString&, const QString& hostMessage) override
    {
        return answerReset ? answerReset(hostMessage) : std::nullopt;
    }
    void showMessages(const QStringList& texts) override { shownMessages += texts; }
    bool configuration(HostLinkSettings&) override { return false; }
};

// One raz-testhost for the test program (cheap password hashing), a host link
// per test with its own communications log, scripted prompt and forms.
class HostLinkTest : public SuiteTestHost<::testing::Test> {
protected:
    static constexpr const char* Cmf = "DEMO01";
    static inline const QString Password = QStringLiteral("pass123");

    TestHostProcess& host() { return *s_host; }
    QString logPath() const { return root.file(QStringLiteral("LOGS/HostLink.log")); }
    std::unique_ptr<THostLink> makeLink(const HostLinkSettings& settings)
    {
        return std::make_unique<THostLink>(settings, logPath(), &dialogs);
    }
    std::unique_ptr<THostLink> makeLink() { return makeLink(host().linkSettings()); }

    // A user of its own for each test (password Password), so tests never share lock counts.
    QString newUser(const QString& displayName = QStringLiteral("Test User"))
    {
        const QString id = QStringLiteral("U%1").arg(++s_users, 3, 10, QLatin1Char('0'));
        host().addUser(QString::fromLatin1(Cmf), id, displayName, Password);
        return id;
    }
    bool signOn(THostLink& link, const QString& user, const QString& password)
    {
        return link.HlinkPreAuthenticate(QString::fromLatin1(Cmf), user, password, THostLink::RegistryKey,
                                         QStringLiteral("RAZIN01000"));
    }

    TempRoot root;
    ScriptedPrompt prompt;
    ScriptedHostDialogs dialogs;

private:
    static inline int s_users = 0;
};

} // namespace raz::test
