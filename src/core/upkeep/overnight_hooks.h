#pragma once

#include "upkeep/overnight_run.h"

namespace raz {

class THostLink;

// The overnight run's steps that belong to other subsystems, as every caller
// of the run wants them: the day's bundle of reports, the unattended
// accounting posting of the last business day (when the company's interface
// is enabled and posts overnight) and the purge of old posting-status rows
// (AcctPurgeDays). link may be null: then nothing is posted.
TOvernightRun::Hooks standardOvernightHooks(THostLink* link);

} // namespace raz
