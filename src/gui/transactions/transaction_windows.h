#pragma once

namespace raz {

class TdmdHub;

// Registers the transaction windows with the hub under the actions that open them.
void registerTransactionWindows(TdmdHub& hub);

} // namespace raz
