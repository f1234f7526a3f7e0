/*
 * Sends the ATC single sign-on request for the active company and turns the reply into a flag and
 * a message for the user. link checks the three fields, fills the gateway's ATC parameters, adds
 * the dealer-system values from dealerSystem and makes the call. The reply's Status and message
 * fields then choose the text.
 */
#include "maintenance/atc_link.h"

#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "host/atc_params.h"
#include "host/gateway.h"

namespace raz {

TAtcLink::DealerSystem TAtcLink::dealerSystem(const QString& cmf)
{
    const auto s = app().directImportSettings(cmf);
    // Both the DMS and the extension must be set; if either is empty, the fallback values are
    // used, with the given code as the store.
    if (!s.CISIMPDMS.isEmpty() && !s.DMSExtn.isEmpty())
        return {s.CISIMPDMS, s.EnterpriseID, s.StoreID};
    return {QStringLiteral("GEN"), QStringLiteral("MTM5167"), cmf};
}

TAtcLink::Outcome TAtcLink::link(TGateway& gateway, const QString& customerName, const QString& userName,
                                 const QString& password)
{
    if (customerName.trimmed().isEmpty() || userName.trimmed().isEmpty() || password.trimmed().isEmpty())
        return {false, Mandatory};
    TATCParams params;
    gateway.fillATC(params);
    params.ATCCustomerName = customerName.trimmed();
    params.ATCUserName = userName.trimmed();
    params.ATCPassword = password.trimmed();
    const DealerSystem d = dealerSystem(company().MOXCode());
    params.DMS = d.dms;
    params.EnterpriseID = d.enterpriseId;
    params.StoreID = d.storeId;
    const bool called = gateway.SSOInATC(params);
    // The call went through but the service refused: its information message is preferred,
    // otherwise its plain message.
    if (called && params.Status != QLatin1String("0"))
        return {false, params.InfoMessage.isEmpty() ? params.Message : params.InfoMessage};
    if (called)
        return {true, Linked};
    // The call itself failed: the error text comes first, then the message, then the generic
    // Unable text; for example, with only Message set, that Message is shown.
    const QString said = !params.ErrorMessage.isEmpty() ? params.ErrorMessage : params.Message;
    return {false, said.isEmpty() ? Unable : said};
}

} // namespace raz
