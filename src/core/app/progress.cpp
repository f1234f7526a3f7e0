/*
 * Keeps one process-wide progress pointer; until one is installed, callers get a shared progress
 * that shows nothing.
 */
#include "app/progress.h"

namespace raz {

namespace {
Progress* g_progress = nullptr;
}

Progress& Progress::current()
{
    static NullProgress none;
    return g_progress ? *g_progress : none;
}

Progress* Progress::install(Progress* progress)
{
    Progress* previous = g_progress;
    g_progress = progress;
    return previous;
}

} // namespace raz
