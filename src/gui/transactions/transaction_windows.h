#pragma once

namespace raz {

class TdmdHub;

// Tells the hub which actions open the transaction entry windows. A window
// opened by its action with nothing to show starts with New.
void registerTransactionWindows(TdmdHub& hub);

} // namespace raz
