#include "gui/transactions/transaction_windows.h"

#include "gui/app/dmd_hub.h"
#include "gui/transactions/frm_inqu_list.h"
#include "gui/transactions/frm_regu_list.h"

namespace raz {

void registerTransactionWindows(TdmdHub& hub)
{
    hub.registerWindow<TfrmReguList>(QStringLiteral("actShowRegList"));
    hub.registerWindow<TfrmInquList>(QStringLiteral("actShowInqList"));
}

} // namespace raz
