/*
 * Web-backed VIN decoder. explode sends one TVinParams request through the borrowed gateway,
 * stores the reply as a TMoxVINInfo record, and builds VinExplosionResults from its slots. Decoded
 * items pass through the optional borrowed lookup. On a failure, the record becomes the failure
 * record before RazError is thrown. configured and selfTest only consult the gateway.
 */
#include "vin/mox_vin_explosion.h"

#include "app/raz_error.h"
#include "host/cache_values.h"
#include "host/gateway.h"
#include "host/vin_params.h"

namespace raz {

namespace {

// Removes only trailing whitespace; leading blanks of the make are kept.
QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TMoxVINExplosion::TMoxVINExplosion(TGateway& gateway, const VinLookup* lookup) : m_gateway(gateway), m_lookup(lookup)
{
}

bool TMoxVINExplosion::configured() const
{
    return m_gateway.configured();
}

void TMoxVINExplosion::selfTest(const QString& vin)
{
    // The test VIN is only checked for being non-blank and is not sent; the readiness of the
    // gateway decides the result.
    if (vin.trimmed().isEmpty())
        throw RazError(QStringLiteral("No VIN to test the VIN web service with."));
    m_gateway.checkReady();
}

QString TMoxVINExplosion::item(VinLookup::Item which, const QString& value) const
{
    // The service's value is kept when there is no lookup, when the value is empty, or when the
    // lookup has no match (value_or).
    if (!m_lookup || value.isEmpty())
        return value;
    try {
        return m_lookup->translate(which, value).value_or(value);
    } catch (const std::exception&) {
        // A lookup that fails leaves the service's value.
        return value;
    }
}

VinExplosionResults TMoxVINExplosion::explode(const QString& vin)
{
    // Both the account values and a non-empty VIN are required; the failure record then has no
    // reply to copy from.
    if (!TCacheValues::instance().hasAccountValues() || vin.isEmpty()) {
        m_info = TMoxVINInfo::failure(nullptr);
        throw RazError(TMoxVINInfo::FailureText);
    }
    TVinParams request;
    request.VIN = vin;
    request.ShowXML = flag(m_showXML);
    request.LogEvent = flag(m_logEvent);
    // The request is used in both directions: the call fills in Status and the answer items that
    // the code reads afterwards.
    m_gateway.Vintelligence(request);
    // A refused or failed request brings no vehicle; a service that had
    // nothing to do ("3") still answers for the VIN.
    if (request.Status != QLatin1String("0") && request.Status != QLatin1String("3")) {
        m_info = TMoxVINInfo::failure(&request);
        throw RazError(TMoxVINInfo::FailureText);
    }
    m_info = TMoxVINInfo::fromReply(request);

    VinExplosionResults r;
    // Falls back to the VIN that was asked for when the answer carries none.
    r.vin = m_info.slot(4).isEmpty() ? vin : m_info.slot(4);
    r.vehType = item(VinLookup::Item::VehType, m_info.slot(1));
    r.make = item(VinLookup::Item::Make, rightTrimmed(m_info.slot(2)));
    r.year = m_info.slot(3);
    r.fuel = item(VinLookup::Item::Fuel, m_info.slot(8));
    r.model = item(VinLookup::Item::Model, m_info.slot(10));
    r.price = m_info.slot(11);
    bool number = false;
    // Text that is not a number, including an empty weight, becomes 0.
    r.weight = m_info.slot(12).toInt(&number);
    if (!number)
        r.weight = 0;
    r.body = item(VinLookup::Item::Body, m_info.slot(13));
    const QString errorCode = m_info.slot(5);
    const QString year = m_info.slot(3);
    // A year of "0" is the service's way of saying it found none.
    r.valid = errorCode.isEmpty() || errorCode == TMoxVINInfo::NoErrors || !r.fuel.isEmpty() || !r.make.isEmpty()
        || !r.model.isEmpty() || (!year.isEmpty() && year != QLatin1String("0"));
    return r;
}

} // namespace raz
