#pragma once

#include "host/gateway_settings.h"
#include "host/host_link_log.h"
#include "host/host_transport.h"

#include <QString>

namespace raz {

class TATCParams;
class TCacheValues;
class TCISParams;
class TDOCIMAGINGParams;
class THostLink;
class TJEXParams;
class TNMVTISParams;
class TVinParams;
class TWebServiceParams;

// The web-service gateway: VIN decoding, NMVTIS title-history reports, JEX
// journal vouchers, RUZ deal imports, document images and the ATC hand-over.
// Each call takes its service's parameter object, fills in the sign-on values
// (from the process-wide TCacheValues, asking the host link only for what is
// missing or changed), the environment and the proxy, sends it to the service
// over the host protocol (HTTPS with JSON bodies, the host link's certificate)
// and answers in the same object.
//
// A call whose service says its ticket expired is made once more with a new
// ticket; a second expiry is a failure. Status afterwards: "0" done, "1"
// failed (also when the service cannot be reached), "3" the service had
// nothing to do ("INEFFECTIVE"). Done and "3" replace the message with
// StandardMessage; a failure of a service that reports its own errors is
// shown as an error box with the support sentence of the settings.
class TGateway {
public:
    static inline const QString StandardMessage = QStringLiteral("The web service request completed.");
    static inline const QString VinFailureText = QStringLiteral("Web Service VIN Request was unsuccessful");

    // The link is borrowed and must outlive the gateway. The exchanges are
    // written to the communications log at logPath.
    TGateway(THostLink& link, GatewaySettings settings, const QString& logPath);
    ~TGateway();
    TGateway(const TGateway&) = delete;
    TGateway& operator=(const TGateway&) = delete;

    // True when the host link's settings say where the services are and name
    // the certificate to trust.
    bool configured() const;
    // Throws RazError when calls cannot be made (no certificate, or one that
    // cannot be read); makes no call.
    void checkReady() const;

    const GatewaySettings& settings() const { return m_settings; }
    THostLink& link() { return m_link; }
    TCacheValues& cache() const;

    // "0" when the host's region is "PROD" (production), else "1".
    QString environment();
    // Sets the environment and the proxy values of the host link.
    void fillCommon(TWebServiceParams& params);
    // Readies an NMVTIS request: status "0", environment, proxy, CMF, user and
    // jurisdiction from the cache, the ticket for "NMVTIS", and the marker
    // the service expects in place of a token.
    void fillNMVTIS(TNMVTISParams& params);
    // Readies an ATC hand-over: the common values, the user, the company's
    // single-sign-on keys and the application identifier of the environment.
    void fillATC(TATCParams& params);

    // The services. Each returns true when the status is "0".
    bool Vintelligence(TVinParams& params);
    bool NMVTIS(TNMVTISParams& params);
    bool JEXPostRnR(TJEXParams& params);
    bool RUZDealImport(TCISParams& params);
    bool DocImageService(TDOCIMAGINGParams& params);
    bool SSOInATC(TATCParams& params);
    bool SendToATC(TATCParams& params);

    // What the services are called, where, and how they report.
    struct Service {
        const char* name;
        const char* path;
        const char* ticketService;
        const char* expiryMarker; // empty: no ticket renewal
        bool prepare;             // fill CMF, token and ticket before the call
        bool errorBox;            // show a failure as an error box
        const char* failureLine;  // added to the error box
    };
    static const Service& service(const QString& name);

private:
    bool run(TWebServiceParams& params, const Service& service);
    void prepare(TWebServiceParams& params, const Service& service);
    void exchange(TWebServiceParams& params, const Service& service);
    void report(TWebServiceParams& params, const Service& service);

    THostLink& m_link;
    GatewaySettings m_settings;
    HostLinkLog m_log;
    HostTransport m_transport;
};

} // namespace raz
