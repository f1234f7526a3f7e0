/*
 * Signs a command-line user on to the host. It normalises the CMF code and user, then reads the
 * password. Next it opens a host link that logs under the logs path and pre-authenticates with the
 * link's own prompts silenced. Last, it stores the sign-on values in the token cache.
 */
#include "cli/cli_sign_on.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "host/cache_values.h"
#include "host/host_link.h"

#include <iostream>
#include <string>

namespace raz::cli {

namespace {

QString readPassword()
{
    // RAZ_PASSWORD wins; only when it is empty is one line read from standard input.
    QString password = qEnvironmentVariable("RAZ_PASSWORD");
    if (password.isEmpty()) {
        std::string line;
        std::getline(std::cin, line);
        password = QString::fromStdString(line);
        // Trailing carriage returns are stripped so a CRLF line ending does not become part of the
        // password.
        while (password.endsWith(QLatin1Char('\r')))
            password.chop(1);
    }
    // An empty line or end of input both leave the password empty and fail here.
    if (password.isEmpty())
        throw RazError(QStringLiteral("No password given (standard input or RAZ_PASSWORD)"));
    return password;
}

} // namespace

std::unique_ptr<THostLink> signOn(ZAZAVizavidivav& app, const QString& cmfText, const QString& userText)
{
    // Both values are trimmed and upper-cased, so " abc " becomes "ABC".
    const QString cmf = cmfText.trimmed().toUpper();
    const QString user = userText.trimmed().toUpper();
    if (cmf.isEmpty() || user.isEmpty())
        throw RazError(QStringLiteral("Signing on needs --cmf and --user"));
    const QString password = readPassword();

    auto link = std::make_unique<THostLink>(HostLinkSettings::load(), app.LogsPath() + HostLinkLog::FileName);
    link->HlinkInitTerminal2(cmf, app.ProductIdent());
    {
        // The link's own messages are reported once, as this command's error.
        LogPrompt quiet([](Prompt::Kind, const QString&) {});
        ScopedPrompt scoped(&quiet);
        if (!link->HlinkPreAuthenticate(cmf, user, password, THostLink::RegistryKey, app.ProductIdent()))
            throw RazError(link->lastMessage());
    }
    // The cache receives the password as the link returns it, not the text that was read.
    TCacheValues::instance().signOn(app.project().StateCode, cmf, app.HlinkTokenTimeout(), link->HlinkGetLastPassword(),
                                    THostLink::RegistryKey, user, app.ProductIdent());
    return link;
}

} // namespace raz::cli
