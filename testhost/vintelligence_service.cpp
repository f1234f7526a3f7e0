/*
 * Serves POST /v1/ws/vintelligence: it checks the call's ticket for the POLK ticket service,
 * decodes the body's VIN with a TVINExplosion opened on the vPIC database path, and answers with a
 * JSON vehicle record. The decoder is created on the first request and kept for later ones; if
 * opening it fails, that request gets HTTP 503 and the next request tries again. A counter kept in
 * the service object numbers the answers as requestId.
 */
#include "vintelligence_service.h"

#include "router.h"
#include "web_service_auth.h"

#include "app/clock.h"
#include "vin/vin_explosion.h"
#include "vin/vpic_location.h"

namespace raz::testhost {

VintelligenceService::VintelligenceService(const WebServiceAuth& auth) : m_auth(auth) {}

VintelligenceService::~VintelligenceService() = default;

TVINExplosion& VintelligenceService::decoder()
{
    // m_decoder stays null when the constructor throws, so a later request retries the opening.
    if (!m_decoder) {
        try {
            m_decoder = std::make_unique<TVINExplosion>(VpicLocation::databasePath());
        } catch (const RazError& e) {
            // The RazError's text is passed on inside the 503 message.
            throw HttpError(503, QStringLiteral("VIN decoding is not available on this host: %1").arg(e.text()));
        }
        m_decoder->setReturnInfo(TVINExplosion::riAlways);
    }
    return *m_decoder;
}

void VintelligenceService::addRoutes(Router& router)
{
    router.add("POST", QStringLiteral("/v1/ws/vintelligence"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        // Authentication comes first, so a refused call (400 or 401) never reaches the decoder.
        m_auth.require(body, QStringLiteral("POLK"));
        // The VIN is trimmed and upper-cased before decoding and before it appears in the message.
        const QString vin = body.text(QStringLiteral("vin"), 32).trimmed().toUpper();

        TVINExplosion& d = decoder();
        d.setVIN(vin);
        const VinExplosionResults& r = d.results();
        const VpicVehicle& v = d.Vehicle();
        // An empty make counts as no decode: the answer is still HTTP 200, but with success false,
        // status "ERROR" and the "ineffective" message.
        const bool found = !r.make.isEmpty();
        const QString message = found ? QString()
                                       : QStringLiteral("VIN decode ineffective: no vehicle data for VIN %1.").arg(vin);
        const QJsonObject vehicle{
            {QStringLiteral("vehicleType"), r.vehType},
            {QStringLiteral("make"), r.make},
            {QStringLiteral("year"), r.year},
            {QStringLiteral("vin"), r.vin},
            {QStringLiteral("errorCode"), d.StatusCode()},
            {QStringLiteral("manufacturer"), v.manufacturer},
            {QStringLiteral("fuel"), r.fuel},
            {QStringLiteral("model"), r.model},
            {QStringLiteral("price"), r.price},
            {QStringLiteral("weight"), QString::number(r.weight)},
            {QStringLiteral("body"), r.body},
            {QStringLiteral("gvwrClass"), v.gvwrClass},
            {QStringLiteral("correctedVin"), d.VIN2()},
            {QStringLiteral("requestId"), QString::number(++m_requests)},
            {QStringLiteral("decodedAt"), Clock::now().toString(Qt::ISODate)},
            {QStringLiteral("status"), found ? QStringLiteral("OK") : QStringLiteral("ERROR")},
            {QStringLiteral("message"), message},
        };
        // The same message appears at the top level and inside the vehicle object; it is empty on
        // success.
        return HttpResponse::ok({{QStringLiteral("success"), found},
                                 {QStringLiteral("message"), message},
                                 {QStringLiteral("vehicle"), vehicle}});
    });
}

} // namespace raz::testhost
