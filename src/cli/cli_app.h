#pragma once

#include "cli/cli_command.h"

namespace raz {
class ZAZAVizavidivav;
}

namespace raz::cli {

// Builds the application object for a command: the data root of --data-root
// (or $RAZ_DATA_ROOT, or the default) and this program's own path.
ZAZAVizavidivav& openApp(const Invocation& inv);

} // namespace raz::cli
