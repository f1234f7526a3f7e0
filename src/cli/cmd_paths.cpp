#include "cli/cli_app.h"

#include "app/zazavizavidivav.h"

namespace {

// Prints every folder and settings file of the data root, "Name=path" per line.
int runPaths(raz::cli::Invocation& inv)
{
    const raz::ZAZAVizavidivav& app = raz::cli::openApp(inv);
    for (const auto& [name, path] : app.paths())
        inv.out << name << '=' << path << '\n';
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("paths"), QStringLiteral("[--data-root DIR]"), &runPaths);

} // namespace
