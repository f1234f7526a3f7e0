#pragma once

#include <QString>
#include <functional>

namespace raz::testhost {

class HostStore;
class Router;
class UserDirectory;
class WebServiceAuth;

// The ATC hand-over with single sign-on:
//   POST /v1/ws/atc/sso   opens the dealer's ATC page, or links an ATC customer
//                         account to the company when the request names one;
//   POST /v1/ws/atc/send  hands a deal (a JSON object text) over;
//   GET  /atc/{code}      the page an address of the first two leads to: a small
//                         HTML page that shows the dealer and the handed-over deal.
// An address works for "atc_page_lifetime" seconds; the host keeps only a
// digest of its code.
class AtcService {
public:
    // baseUrl gives "https://ADDRESS:PORT" of the running host.
    AtcService(HostStore& store, const UserDirectory& users, const WebServiceAuth& auth,
               std::function<QString()> baseUrl);
    void addRoutes(Router& router);

private:
    void createSchema();

    HostStore& m_store;
    const UserDirectory& m_users;
    const WebServiceAuth& m_auth;
    std::function<QString()> m_baseUrl;
};

} // namespace raz::testhost
