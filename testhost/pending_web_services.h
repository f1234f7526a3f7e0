#pragma once

namespace raz::testhost {

class Router;
class WebServiceAuth;

// The web services this host does not offer yet: document images
// (/v1/ws/docimaging). A call with a valid ticket is answered 503 with a text
// that says so; an expired ticket gets the usual refusal first, so clients
// renew their tickets against these paths as against the others.
class PendingWebServices {
public:
    explicit PendingWebServices(const WebServiceAuth& auth);
    void addRoutes(Router& router);

private:
    const WebServiceAuth& m_auth;
};

} // namespace raz::testhost
