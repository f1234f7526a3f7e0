/*
 * Creates the application object for a command from its data root and this executable's path.
 */
#include "cli/cli_app.h"

#include "app/zazavizavidivav.h"

#include <QCoreApplication>

namespace raz::cli {

ZAZAVizavidivav& openApp(const Invocation& inv)
{
    return ZAZAVizavidivav::create({inv.dataRoot, QCoreApplication::applicationFilePath()});
}

} // namespace raz::cli
