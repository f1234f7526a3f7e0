#pragma once

#include "cli/cli_command.h"

namespace raz::cli {

// Opens the application object for the command and runs the shared core
// start-up (seeds, dictionary check, databases, active company). Returns the
// number of error messages shown on the way (each already written to stderr).
int startCoreCounting(const Invocation& inv);

} // namespace raz::cli
