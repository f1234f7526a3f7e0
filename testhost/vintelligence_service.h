#pragma once

#include <QString>
#include <memory>

namespace raz {
class TVINExplosion;
}

namespace raz::testhost {

class Router;
class WebServiceAuth;

// The VIN web service (POST /v1/ws/vintelligence): decodes the VIN with the
// same vPIC decoder the client carries, so that both agree. A VIN of which
// nothing is known is answered as "ineffective"; without a vPIC database the
// service is not available (503) until one is there.
class VintelligenceService {
public:
    explicit VintelligenceService(const WebServiceAuth& auth);
    ~VintelligenceService();
    void addRoutes(Router& router);

private:
    TVINExplosion& decoder();

    const WebServiceAuth& m_auth;
    std::unique_ptr<TVINExplosion> m_decoder;
    qint64 m_requests = 0;
};

} // namespace raz::testhost
