#pragma once

#include "host/web_service_params.h"

#include <QMap>
#include <QStringList>

namespace raz {

// A VIN request to the VIN web service (Vintelligence): the VIN with the
// caller's hints about the vehicle, and the decoded vehicle it answers with,
// item by item.
class TVinParams : public TWebServiceParams {
public:
    // The request.
    QString VIN;
    QString VehicleType; // hints; empty when the caller knows nothing
    QString Make;
    QString Year;
    QString ShowXML = QStringLiteral("0"); // "1": the service includes its raw answer
    QString LogEvent = QStringLiteral("0"); // "1": the service logs the request

    // The decoded vehicle: each item of the answer by name (see itemNames);
    // an item the service did not send is empty.
    QMap<QString, QString> Vehicle;
    QString item(const QString& name) const { return Vehicle.value(name); }

    // The names of the answer's items, in the order of the decoded vehicle
    // record's slots 1 to 24.
    static const QStringList& itemNames();

    void beforeCall() override;

protected:
    QJsonObject serviceRequest() const override;
    void readServiceReply(const QJsonObject& reply) override;
};

} // namespace raz
