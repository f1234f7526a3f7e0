/*
 * Answers each question of a sending run by building the matching transaction dialog over the
 * parent window and returning its Ask() result. The back-out dialog is told whether to offer the
 * warehouse choice.
 */
#include "gui/transactions/desktop_transmission_dialogs.h"

#include "gui/transactions/backout_dialog.h"
#include "gui/transactions/frm_user_consentform.h"
#include "gui/transactions/inv_confirm_dialog.h"

namespace raz {

std::optional<bool> TDesktopTransmissionDialogs::specialPlateConsent(const QString&)
{
    TfrmUserConsentform dialog(m_parent);
    return dialog.Ask();
}

QString TDesktopTransmissionDialogs::inventoryConfirmation(const InventoryConfirmation& info)
{
    TInvConfirmDialog dialog(info, m_parent);
    return dialog.Ask();
}

TransmissionDialogs::BackoutChoice TDesktopTransmissionDialogs::backoutChoice(const QString&, bool warehouseChoice)
{
    TBackoutDialog dialog(warehouseChoice, m_parent);
    return dialog.Ask();
}

} // namespace raz
