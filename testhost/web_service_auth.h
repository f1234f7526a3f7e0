#pragma once

#include <QString>

namespace raz::testhost {

class HostStore;
class JsonBody;
class TokenStore;

// Who called a web service, once the call's ticket is accepted.
struct WebCaller {
    QString cmf;
    QString userId;
};

// The web services' check of a call: the ticket must be valid for the
// service's ticket name and belong to the CMF and user the call names; a token
// the call carries must be a live sign-on of that user (NMVTIS takes its
// marker instead); the environment must be this host's ("0" production, "1" test).
class WebServiceAuth {
public:
    WebServiceAuth(HostStore& store, TokenStore& tokens);

    // The refusal every web service gives for a ticket or token it does not
    // accept. It holds the expiry markers the client looks for.
    static QString refusedText();

    // Throws HttpError 401 (refusedText) or 400 when the call is not accepted.
    WebCaller require(const JsonBody& body, const QString& ticketService) const;
    // The same for NMVTIS: the token member must be the configured marker.
    WebCaller requireWithMarker(const JsonBody& body, const QString& ticketService) const;

private:
    WebCaller check(const JsonBody& body, const QString& ticketService, bool marker) const;

    HostStore& m_store;
    TokenStore& m_tokens;
};

} // namespace raz::testhost
