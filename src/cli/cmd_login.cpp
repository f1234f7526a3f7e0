#include "cli/cli_app.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "host/host_link.h"

#include <iostream>
#include <string>

namespace {

// raz-cli login --cmf C --user U   (password from $RAZ_PASSWORD or one line of standard input)
// Signs on to the host and prints the user's display name.
int runLogin(raz::cli::Invocation& inv)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString user = inv.option(QStringLiteral("user"));
    if (cmf.isEmpty() || user.isEmpty())
        throw raz::RazError(QStringLiteral("login needs --cmf and --user"));
    QString password = qEnvironmentVariable("RAZ_PASSWORD");
    if (password.isEmpty()) {
        std::string line;
        std::getline(std::cin, line);
        password = QString::fromStdString(line);
        while (password.endsWith(QLatin1Char('\r')))
            password.chop(1);
    }
    if (password.isEmpty())
        throw raz::RazError(QStringLiteral("No password given (standard input or RAZ_PASSWORD)"));

    raz::ZAZAVizavidivav& app = raz::cli::openApp(inv);
    // The link's own messages are reported once, below, as this command's error.
    raz::LogPrompt quiet([](raz::Prompt::Kind, const QString&) {});
    raz::ScopedPrompt scoped(&quiet);
    raz::THostLink link(raz::HostLinkSettings::load(), app.LogsPath() + raz::HostLinkLog::FileName);
    if (!link.HlinkPreAuthenticate(cmf, user, password, raz::THostLink::RegistryKey, app.ProductIdent()))
        throw raz::RazError(link.lastMessage());
    inv.out << link.HlinkGetUserName() << '\n';
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("login"), QStringLiteral("--cmf C --user U"), &runLogin);

} // namespace
