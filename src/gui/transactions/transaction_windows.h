#pragma once

namespace raz {

class TdmdHub;

// Registers the transaction windows with the hub under the actions that open
// them. An entry window opened by its action with nothing to show starts with New.
void registerTransactionWindows(TdmdHub& hub);

} // namespace raz
