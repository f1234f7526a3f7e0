/*
 * Prints the program name and the build's RAZ_VERSION for the version command.
 */
#include "cli/cli_command.h"

namespace {

int runVersion(raz::cli::Invocation& inv)
{
    inv.out << "raz-cli " << RAZ_VERSION << '\n';
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("version"), QString(), &runVersion);

} // namespace
