#pragma once

namespace raz::testhost {

class Router;
class UserDirectory;
class HostRegistry;
class TitleHistory;
class WebServiceAuth;

// The NMVTIS service (POST /v1/ws/nmvtis): a title-history report of a VIN of
// the vehicle registry, rendered as a PDF and sent Base64-encoded. A VIN the
// registry does not know gets no report.
class NmvtisService {
public:
    NmvtisService(const WebServiceAuth& auth, const HostRegistry& registry, const TitleHistory& history,
                  const UserDirectory& users);
    void addRoutes(Router& router);

private:
    const WebServiceAuth& m_auth;
    const HostRegistry& m_registry;
    const TitleHistory& m_history;
    const UserDirectory& m_users;
};

} // namespace raz::testhost
