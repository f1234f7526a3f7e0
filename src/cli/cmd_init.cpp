#include "app/zazavizavidivav.h"
#include "cli/cli_startup.h"

namespace {

// Creates the folder layout of a data root and brings every table in line
// with the dictionary (creating the tables with their seeds on a new root).
int runInit(raz::cli::Invocation& inv)
{
    if (!inv.args.isEmpty()) {
        inv.err << "raz-cli: init takes no arguments besides --data-root\n";
        return 2;
    }
    const int errors = raz::cli::startCoreCounting(inv);
    if (errors > 0) {
        inv.err << "raz-cli: init finished with " << errors << " error(s)\n";
        return 1;
    }
    inv.out << "Data root ready: " << raz::app().DataRoot() << '\n';
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("init"), QStringLiteral("[--data-root DIR]"), &runInit);

} // namespace
