#pragma once

#include "host/web_service_params.h"

namespace raz {

// A hand-over to the ATC service with single sign-on: SSOInATC opens the
// dealer's ATC page (or links an ATC customer account to the company),
// SendToATC hands a deal over. The service answers with an address to open
// in the browser, or with its informational and error messages.
class TATCParams : public TWebServiceParams {
public:
    TATCParams();

    QString UserName;
    QString ShowXML = QStringLiteral("0");
    QString DealerData;                    // the dealer company's name
    QString Source = QStringLiteral("MOX");
    QString SSOKey;                        // state + "_" + CMF + user
    QString DealerKey;                     // state + "_" + CMF
    QString SSOEnabled = QStringLiteral("True");
    QString ApplicationId;                 // the ATC application identifier of the environment

    // Linking an ATC customer account (the company's "Link ATC").
    QString ATCCustomerName;
    QString ATCUserName;
    QString ATCPassword;
    QString DMS;
    QString EnterpriseID;
    QString StoreID;

    // Handing a deal over.
    QString VIN;
    QString DealText; // the deal as a JSON object text

    // The answer.
    QString Address;
    QString InfoMessage;
    QString ErrorMessage;

    // Fills the single-sign-on keys from the state code, CMF and user.
    void setSignOnKeys(const QString& state, const QString& cmf, const QString& user);

    void beforeCall() override;

protected:
    QJsonObject serviceRequest() const override;
    void readServiceReply(const QJsonObject& reply) override;
};

} // namespace raz
