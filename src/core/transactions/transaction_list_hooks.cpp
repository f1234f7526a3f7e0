#include "transactions/transaction_list_hooks.h"

namespace raz {

TTransactionListHooks& TTransactionListHooks::instance()
{
    // A function-local static gives one shared set of hooks, created on first use.
    static TTransactionListHooks hooks;
    return hooks;
}

} // namespace raz
