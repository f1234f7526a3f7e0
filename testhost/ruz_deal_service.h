#pragma once

#include "demo_deals.h"

#include <QStringList>
#include <optional>

namespace raz::testhost {

class Router;
class WebServiceAuth;

// The maker's deal service (POST /v1/ws/ruz): the deals of the stock or deal
// numbers asked for, from the demo deal set. A demo deal is found by its
// stockNumber or dealNumber; a generated number (a letter and 7 digits, as
// "dms drop" writes them) gives that generated deal. Each deal is one line of
// the result list, a comma text of name=value items; a number that finds no
// deal is named in the message list. A call without an enterprise or store
// identifier is refused.
class RuzDealService {
public:
    explicit RuzDealService(const WebServiceAuth& auth);
    void addRoutes(Router& router);

    // The result line of one deal (the service's item names).
    static QString resultLine(const Deal& deal);

private:
    const WebServiceAuth& m_auth;
    const DemoDeals& deals();

    std::optional<DemoDeals> m_deals; // read on the first call
};

} // namespace raz::testhost
