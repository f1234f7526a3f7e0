/*
 * Builds the VIN request from the VIN and its hint members, and fills Vehicle from the reply's
 * "vehicle" object, one entry per name in itemNames. beforeCall runs the base reset and then
 * empties Vehicle, so a call that fails or answers partly leaves no items from an earlier one.
 */
#include "host/vin_params.h"

namespace raz {

const QStringList& TVinParams::itemNames()
{
    static const QStringList names = {
        QStringLiteral("vehicleType"),  QStringLiteral("make"),         QStringLiteral("year"),
        QStringLiteral("vin"),          QStringLiteral("errorCode"),    QStringLiteral("manufacturer"),
        QStringLiteral("series"),       QStringLiteral("fuel"),         QStringLiteral("driveType"),
        QStringLiteral("model"),        QStringLiteral("price"),        QStringLiteral("weight"),
        QStringLiteral("body"),         QStringLiteral("gvwrClass"),    QStringLiteral("correctedVin"),
        QStringLiteral("trim"),         QStringLiteral("cylinders"),    QStringLiteral("displacement"),
        QStringLiteral("doors"),        QStringLiteral("plantCountry"), QStringLiteral("requestId"),
        QStringLiteral("decodedAt"),    QStringLiteral("status"),       QStringLiteral("message"),
    };
    return names;
}

void TVinParams::beforeCall()
{
    TWebServiceParams::beforeCall();
    Vehicle.clear();
}

QJsonObject TVinParams::serviceRequest() const
{
    // Only the service's own members; request() in the base adds the sign-on and environment
    // values.
    return {{QStringLiteral("vin"), VIN},
            {QStringLiteral("vehicleType"), VehicleType},
            {QStringLiteral("make"), Make},
            {QStringLiteral("year"), Year},
            {QStringLiteral("showXML"), ShowXML},
            {QStringLiteral("logEvent"), LogEvent}};
}

void TVinParams::readServiceReply(const QJsonObject& reply)
{
    // A missing or non-object "vehicle" gives an empty object, so no items are read.
    const QJsonObject vehicle = reply.value(QStringLiteral("vehicle")).toObject();
    // Only listed names are read; other keys are ignored, and an absent item stays out of the map,
    // so item() returns empty for it.
    for (const QString& name : itemNames()) {
        if (vehicle.contains(name))
            Vehicle.insert(name, text(vehicle, name));
    }
}

} // namespace raz
