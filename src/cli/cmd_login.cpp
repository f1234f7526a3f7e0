#include "cli/cli_app.h"
#include "cli/cli_sign_on.h"

#include "app/zazavizavidivav.h"
#include "host/host_link.h"

namespace {

// raz-cli login --cmf C --user U   (password from $RAZ_PASSWORD or one line of standard input)
// Signs on to the host and prints the user's display name.
int runLogin(raz::cli::Invocation& inv)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString user = inv.option(QStringLiteral("user"));
    raz::ZAZAVizavidivav& app = raz::cli::openApp(inv);
    const auto link = raz::cli::signOn(app, cmf, user);
    inv.out << link->HlinkGetUserName() << '\n';
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("login"), QStringLiteral("--cmf C --user U"), &runLogin);

} // namespace
