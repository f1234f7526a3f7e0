#pragma once

#include "host/web_service_params.h"

namespace raz {

// A deal import from the maker's deal service (RUZ): the deals of the given
// stock or deal numbers come back as the result list, one deal per line, and
// the service's notes as the message list; both are written to files in the
// working folder ("RESULTLIST.TXT", "CISMESSAGE.TXT"), deleted before each call.
class TCISParams : public TWebServiceParams {
public:
    static inline const QString ResultListFileName = QStringLiteral("RESULTLIST.TXT");
    static inline const QString MessageListFileName = QStringLiteral("CISMESSAGE.TXT");

    explicit TCISParams(QString workFolder);

    QString ShowXML = QStringLiteral("0");
    QString DMSKind;
    QString EnterpriseID;
    QString StoreID;
    QString Source = QStringLiteral("MOX");
    QString Direct = QStringLiteral("True");
    QString Numbers;     // comma list of stock or deal numbers
    QString SearchField; // which numbers they are

    QString resultListPath() const;
    QString messageListPath() const;

    void beforeCall() override;

protected:
    QJsonObject serviceRequest() const override;
    void readServiceReply(const QJsonObject& reply) override;

private:
    QString m_workFolder;
};

} // namespace raz
