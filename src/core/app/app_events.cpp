/*
 * Holds the single application-wide events object, created on first use.
 */
#include "app/app_events.h"

namespace raz {

TAppEvents& TAppEvents::instance()
{
    static TAppEvents events;
    return events;
}

} // namespace raz
