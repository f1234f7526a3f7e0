/*
 * Holds the request and answer values of one ATC call and maps them to and from JSON. The base
 * class drives the call: beforeCall resets the answer, serviceRequest supplies the body, and
 * readServiceReply stores the answer fields that ATCHandOver::run then inspects.
 */
#include "host/atc_params.h"

namespace raz {

TATCParams::TATCParams()
{
    // TimeOut is an inherited text field; "15" replaces the base's default for this service.
    TimeOut = QStringLiteral("15");
}

void TATCParams::setSignOnKeys(const QString& state, const QString& cmf, const QString& user)
{
    // Example: state "TX", CMF "123", user "ab" gives SSOKey "TX_123ab" and DealerKey "TX_123".
    // There is no separator between CMF and user.
    SSOKey = state + QLatin1Char('_') + cmf + user;
    DealerKey = state + QLatin1Char('_') + cmf;
}

void TATCParams::beforeCall()
{
    TWebServiceParams::beforeCall();
    // Clearing the answer matters because run opens any non-empty Address; a stale one from an
    // earlier call would be opened again.
    Address.clear();
    InfoMessage.clear();
    ErrorMessage.clear();
}

QJsonObject TATCParams::serviceRequest() const
{
    // Every member is sent as a JSON string under a fixed key, including the empty ones; "sso"
    // carries the text "True", not a JSON boolean.
    return {{QStringLiteral("userName"), UserName},
            {QStringLiteral("showXML"), ShowXML},
            {QStringLiteral("timeOut"), TimeOut},
            {QStringLiteral("dealer"), DealerData},
            {QStringLiteral("source"), Source},
            {QStringLiteral("ssoKey"), SSOKey},
            {QStringLiteral("dealerKey"), DealerKey},
            {QStringLiteral("sso"), SSOEnabled},
            {QStringLiteral("applicationId"), ApplicationId},
            {QStringLiteral("atcCustomerName"), ATCCustomerName},
            {QStringLiteral("atcUserName"), ATCUserName},
            {QStringLiteral("atcPassword"), ATCPassword},
            {QStringLiteral("dms"), DMS},
            {QStringLiteral("enterpriseId"), EnterpriseID},
            {QStringLiteral("storeId"), StoreID},
            {QStringLiteral("vin"), VIN},
            {QStringLiteral("deal"), DealText}};
}

void TATCParams::readServiceReply(const QJsonObject& reply)
{
    // Each answer field is replaced on every reply through the base's text helper.
    Address = text(reply, QStringLiteral("signOnAddress"));
    InfoMessage = text(reply, QStringLiteral("infoMessage"));
    ErrorMessage = text(reply, QStringLiteral("errorMessage"));
}

} // namespace raz
