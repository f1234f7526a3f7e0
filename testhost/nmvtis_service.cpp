/*
 * Registers the NMVTIS web-service route. It checks the caller with WebServiceAuth, looks up the
 * VIN in the host registry, and renders the vehicle's title events into a PDF through
 * NmvtisReport. The report is returned inside a JSON envelope of success, resultCode and message.
 * An unsupported format or an unknown VIN is still answered with HTTP 200, with success false and
 * a result code. Only an authorisation failure or a host without fonts produces an HTTP error.
 */
#include "nmvtis_service.h"

#include "nmvtis_report.h"
#include "router.h"
#include "user_directory.h"
#include "host_registry.h"
#include "title_history.h"
#include "web_service_auth.h"

#include "app/clock.h"

#include <QGuiApplication>

namespace raz::testhost {

NmvtisService::NmvtisService(const WebServiceAuth& auth, const HostRegistry& registry, const TitleHistory& history,
                             const UserDirectory& users)
    : m_auth(auth), m_registry(registry), m_history(history), m_users(users)
{
}

void NmvtisService::addRoutes(Router& router)
{
    router.add("POST", QStringLiteral("/v1/ws/nmvtis"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        // The caller is authorised before any field of the body is used.
        const WebCaller caller = m_auth.requireWithMarker(body, QStringLiteral("NMVTIS"));
        // The VIN is trimmed and upper-cased, so registry lookups and the reply treat " 1hgcm "
        // and "1HGCM" the same.
        const QString vin = body.text(QStringLiteral("vin"), 32).trimmed().toUpper();
        const QString format = body.optionalText(QStringLiteral("reportFormat"), 8).trimmed().toUpper();
        // A missing reportFormat counts as PDF. Any other value gets result code F001 inside a
        // normal 200 reply, not an HTTP error.
        if (!format.isEmpty() && format != QLatin1String("PDF"))
            return HttpResponse::ok({{QStringLiteral("success"), false},
                                     {QStringLiteral("resultCode"), QStringLiteral("F001")},
                                     {QStringLiteral("message"),
                                      QStringLiteral("Report format %1 is not offered; the service sends PDF.").arg(format)}});
        const auto vehicle = m_registry.vehicleByVin(vin);
        if (!vehicle)
            return HttpResponse::ok({{QStringLiteral("success"), false},
                                     {QStringLiteral("resultCode"), QStringLiteral("N404")},
                                     {QStringLiteral("message"), QStringLiteral("No title records on file for VIN %1.").arg(vin)}});
        // Text on a PDF page needs fonts, which only a GUI application has.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw HttpError(503, QStringLiteral("NMVTIS reports are not available: this host runs without fonts."));
        const auto company = m_users.company(caller.cmf);
        // The report names the requester as "Company (CMF)" when the directory knows the company,
        // and as the bare CMF otherwise.
        const QString requestedBy = company ? QStringLiteral("%1 (%2)").arg(company->name, caller.cmf) : caller.cmf;
        const QByteArray pdf = NmvtisReport::render(*vehicle, m_history.events(vin), Clock::now(), requestedBy);
        return HttpResponse::ok({{QStringLiteral("success"), true},
                                 {QStringLiteral("resultCode"), QStringLiteral("0000")},
                                 {QStringLiteral("message"), QStringLiteral("Report ready for VIN %1.").arg(vin)},
                                 {QStringLiteral("report"), QString::fromLatin1(pdf.toBase64())}});
    });
}

} // namespace raz::testhost
