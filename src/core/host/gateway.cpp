/*
 * Routes every web-service call through one table-driven path. A public service method looks up
 * its entry in kServices, then run fills the environment and proxy; for entries with prepare set,
 * prepare adds sign-on values from the process-wide cache and the host link. exchange posts the
 * parameter object's JSON and takes the reply back into the same object, and report turns the
 * outcome into the standard message or an error box. The cache is shared state: prepare reads and
 * refreshes its CMF, token and jurisdiction, and run afterwards keeps or forgets its ticket by the
 * final status.
 */
#include "host/gateway.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "host/atc_params.h"
#include "host/cache_values.h"
#include "host/cis_params.h"
#include "host/docimaging_params.h"
#include "host/host_link.h"
#include "host/jex_params.h"
#include "host/nmvtis_params.h"
#include "host/vin_params.h"

#include <QSslCertificate>

namespace raz {

namespace {

// For the NMVTIS entry, prepare is false, so run skips prepare and sends the values fillNMVTIS set
// as they are; run also leaves the cached ticket alone afterwards. An empty expiry marker turns
// off the one-time ticket renewal, and an empty failure line adds nothing to the error box.
const TGateway::Service kServices[] = {
    // name, path, ticket, expiry marker, prepare, error box, failure line
    {"Vintelligence", "/v1/ws/vintelligence", "POLK", "EXPIRED", true, true, "Web Service VIN Request was unsuccessful"},
    {"NMVTIS", "/v1/ws/nmvtis", "NMVTIS", "", false, false, ""},
    {"JEXPostRnR", "/v1/ws/jex", "POLK", "TICKET IS EXPIRED", true, true, ""},
    {"RUZDealImport", "/v1/ws/ruz", "POLK", "FAILED TO AUTHENTICATE", true, true, ""},
    {"DocImageService", "/v1/ws/docimaging", "POLK", "FAILED TO AUTHENTICATE", true, true, ""},
    // The ATC hand-over shows the service's own informational and error texts.
    {"SSOInATC", "/v1/ws/atc/sso", "POLK", "FAILED TO AUTHENTICATE", true, false, ""},
    {"SendToATC", "/v1/ws/atc/send", "POLK", "FAILED TO AUTHENTICATE", true, false, ""},
};

// The texts run writes into params.Status. Only "0" makes a service method return true, and report
// treats "3" like a success.
const QString kStatusDone = QStringLiteral("0");
const QString kStatusFailed = QStringLiteral("1");
const QString kStatusIneffective = QStringLiteral("3");

} // namespace

// Exact, case-sensitive match on the table name. An unknown name throws rather than returning, and
// because each service method calls this before run, the RazError reaches that method's caller
// instead of ending as status "1".
const TGateway::Service& TGateway::service(const QString& name)
{
    for (const Service& s : kServices) {
        if (name == QLatin1String(s.name))
            return s;
    }
    throw RazError(QStringLiteral("No web service \"%1\".").arg(name));
}

// m_log is declared before m_transport, so the log is already constructed when its address is
// handed to the transport.
TGateway::TGateway(THostLink& link, GatewaySettings settings, const QString& logPath)
    : m_link(link),
      m_settings(std::move(settings)),
      m_log(logPath),
      m_transport(link.settings(), &m_log, HostTransport::Proxy::FromSettings)
{
}

TGateway::~TGateway() = default;

TCacheValues& TGateway::cache() const
{
    return TCacheValues::instance();
}

// Checks only that the values are present and the port is positive; whether the certificate file
// can be read is left to checkReady.
bool TGateway::configured() const
{
    const HostLinkSettings& s = m_link.settings();
    return !s.address.isEmpty() && s.port > 0 && !s.certificatePath.isEmpty();
}

void TGateway::checkReady() const
{
    if (!configured())
        throw RazError(QStringLiteral("The web services are not configured: the host link names no host certificate."));
    // The file must hold exactly one PEM certificate; a missing or empty file gives zero, and a
    // bundle gives several, and both are refused.
    if (QSslCertificate::fromPath(m_link.settings().certificatePath, QSsl::Pem).size() != 1)
        throw RazError(QStringLiteral("The host certificate %1 cannot be read.").arg(m_link.settings().certificatePath));
}

QString TGateway::environment()
{
    // HlinkGetRegion asks the host only until it gets an answer. While that request fails the
    // region stays empty and the result is "1", the test environment.
    return m_link.HlinkGetRegion() == QLatin1String("PROD") ? QStringLiteral("0") : QStringLiteral("1");
}

void TGateway::fillCommon(TWebServiceParams& params)
{
    params.Environment = environment();
    params.UseProxy = m_link.HlinkGetUseProxyServer() ? QStringLiteral("1") : QStringLiteral("0");
    params.ProxyPort = QString::number(m_link.HlinkGetProxyPort());
    params.ProxyServer = m_link.HlinkGetProxyServer();
    params.ProxyUser = m_link.HlinkGetProxyUser();
    params.ProxyPassword = m_link.HlinkGetProxyPassword();
}

// Unlike prepare, a cached jurisdiction wins here. The link is asked only when the cache is empty,
// and its answer is stored back for later calls.
void TGateway::fillNMVTIS(TNMVTISParams& params)
{
    TCacheValues& c = cache();
    params.Status = kStatusDone;
    fillCommon(params);
    params.CMF = m_link.HlinkGetCMF();
    params.UserID = c.UserID;
    params.ProductIdent = c.ProductIdent;
    params.Password = c.Password;
    if (c.Jurisdiction.isEmpty())
        c.Jurisdiction = m_link.HlinkGetJurisdiction();
    params.Jurisdiction = c.Jurisdiction;
    params.Ticket = m_link.HlinkGetTicket(QString::fromLatin1(service(QStringLiteral("NMVTIS")).ticketService));
    // Reports requested through the state link carry the service's marker
    // where other calls carry the sign-on token.
    params.Token = m_settings.nmvtisTokenMarker;
}

// The CMF must be settled before setSignOnKeys, which takes it from params together with the user.
void TGateway::fillATC(TATCParams& params)
{
    const TCacheValues& c = cache();
    fillCommon(params);
    params.UserID = c.UserID;
    params.UserName = m_link.HlinkGetUserName();
    params.CMF = c.CMF.isEmpty() ? m_link.HlinkGetCMF() : c.CMF;
    params.setSignOnKeys(c.StateAbbreviation, params.CMF, params.UserID);
    params.ApplicationId = m_settings.atcApplicationId(params.Environment);
}

// Each wrapper passes its table name literally, so renaming an entry in kServices needs the
// matching literal changed here.
bool TGateway::Vintelligence(TVinParams& params)
{
    return run(params, service(QStringLiteral("Vintelligence")));
}

bool TGateway::NMVTIS(TNMVTISParams& params)
{
    return run(params, service(QStringLiteral("NMVTIS")));
}

bool TGateway::JEXPostRnR(TJEXParams& params)
{
    return run(params, service(QStringLiteral("JEXPostRnR")));
}

bool TGateway::RUZDealImport(TCISParams& params)
{
    return run(params, service(QStringLiteral("RUZDealImport")));
}

bool TGateway::DocImageService(TDOCIMAGINGParams& params)
{
    return run(params, service(QStringLiteral("DocImageService")));
}

bool TGateway::SSOInATC(TATCParams& params)
{
    return run(params, service(QStringLiteral("SSOInATC")));
}

bool TGateway::SendToATC(TATCParams& params)
{
    return run(params, service(QStringLiteral("SendToATC")));
}

void TGateway::prepare(TWebServiceParams& params, const Service& service)
{
    TCacheValues& c = cache();
    // The link's CMF overrides the caller's whenever the cache is empty or disagrees. For example,
    // params "A1" with cache "B2" both become whatever HlinkGetCMF answers.
    if (c.CMF.isEmpty() || params.CMF != c.CMF) {
        c.CMF = m_link.HlinkGetCMF();
        params.CMF = c.CMF;
    }
    if (params.UserID.isEmpty())
        params.UserID = c.UserID;
    if (params.ProductIdent.isEmpty())
        params.ProductIdent = c.ProductIdent;
    if (params.Password.isEmpty())
        params.Password = c.Password;
    // A non-empty jurisdiction from the link replaces the cached one; an empty answer falls back
    // to the cache.
    if (params.Jurisdiction.isEmpty()) {
        const QString jurisdiction = m_link.HlinkGetJurisdiction();
        if (!jurisdiction.isEmpty())
            c.Jurisdiction = jurisdiction;
        params.Jurisdiction = c.Jurisdiction;
    }
    // An object that does not hold the cached token asks the link, which
    // checks with the host that the sign-on still stands.
    if (!params.CMF.isEmpty() && c.UseTokenSignOn && (params.Token != c.Token || params.Token.isEmpty())) {
        // HlinkGetToken answers empty when the link is signed on as another CMF or user, the token
        // expired, or the host refuses. Both the cache and params then hold an empty token, so the
        // next prepare asks again.
        c.Token = m_link.HlinkGetToken(params.CMF, params.ProductIdent, params.UserID);
        params.Token = c.Token;
    }
    // A cached ticket overrides whatever the caller put in params. The link is asked for a fresh
    // ticket only when neither holds one.
    if (!c.Ticket.isEmpty() && params.Ticket != c.Ticket)
        params.Ticket = c.Ticket;
    if (params.Ticket.isEmpty())
        params.Ticket = m_link.HlinkGetTicket(QString::fromLatin1(service.ticketService));
}

void TGateway::exchange(TWebServiceParams& params, const Service& service)
{
    params.beforeCall();
    const QJsonObject body = params.request();
    bool ok = false;
    // The transport is shared by all calls, so the timeout is set on every exchange. "30" gives 30
    // seconds, while "", "abc", "0" or "-5" fall back to the link's timeoutSeconds.
    const int seconds = params.TimeOut.toInt(&ok);
    m_transport.setTimeoutSeconds(ok && seconds > 0 ? seconds : m_link.settings().timeoutSeconds);
    const HostTransport::Reply reply = m_transport.call("POST", QString::fromLatin1(service.path), &body);
    // Only an unreached host throws, and run catches it as status "1". A reply that did arrive is
    // always taken into params, so a refusal keeps the service's own message when it sent one.
    if (!reply.reached)
        throw RazError(reply.error);
    params.takeReply(reply.body);
    if (!reply.ok()) {
        // A refusal is never a success, whatever its body says.
        params.Success = false;
        if (params.Message.isEmpty())
            params.Message = reply.error;
    }
}

bool TGateway::run(TWebServiceParams& params, const Service& service)
{
    fillCommon(params);
    if (service.prepare)
        prepare(params, service);
    const QString marker = QString::fromLatin1(service.expiryMarker);
    // The loop runs at most twice. The message is upper-cased before the search, so "Ticket is
    // expired" matches "TICKET IS EXPIRED" on the first pass, fetches a new ticket and retries. An
    // exception ends the loop at once with no retry, and a second expiry falls through to the
    // status below.
    for (int attempt = 1;; ++attempt) {
        try {
            exchange(params, service);
        } catch (const RazError& e) {
            params.Success = false;
            params.Status = kStatusFailed;
            params.Message = e.text();
            break;
        } catch (const std::exception& e) {
            params.Success = false;
            params.Status = kStatusFailed;
            params.Message = QString::fromUtf8(e.what());
            break;
        }
        const QString message = params.Message.toUpper();
        if (attempt == 1 && !marker.isEmpty() && message.contains(marker)) {
            params.Ticket = m_link.HlinkGetTicket(QString::fromLatin1(service.ticketService));
            continue;
        }
        // "INEFFECTIVE" counts only on failure; a successful reply that mentions it still ends as
        // "0".
        if (!params.Success && message.contains(QLatin1String("INEFFECTIVE")))
            params.Status = kStatusIneffective;
        else
            params.Status = params.Success ? kStatusDone : kStatusFailed;
        break;
    }
    // The cache keeps a ticket that worked and forgets one that did not.
    TCacheValues& c = cache();
    // The cache is touched only when the ticket changed during this call. A failure that used the
    // cached ticket therefore leaves the cache as it was, while a failed retry ticket clears it so
    // the next prepare asks the link.
    if (service.prepare && params.Ticket != c.Ticket) {
        if (params.Status == kStatusDone)
            c.Ticket = params.Ticket;
        else
            c.Ticket.clear();
    }
    report(params, service);
    return params.Status == kStatusDone;
}

void TGateway::report(TWebServiceParams& params, const Service& service)
{
    // Done and "3" overwrite the service's message. A failure of a service without an error box
    // keeps its message in params for the caller, and the others show the message, the failure
    // line and the support sentence, each on its own line.
    if (params.Success || params.Status == kStatusIneffective) {
        params.Message = StandardMessage;
        return;
    }
    if (!service.errorBox)
        return;
    QString text = params.Message;
    if (*service.failureLine)
        text += QLatin1Char('\n') + QString::fromLatin1(service.failureLine);
    if (!m_settings.supportContact.isEmpty())
        text += QLatin1Char('\n') + m_settings.supportContact;
    Prompt::current().error(text);
}

} // namespace raz
