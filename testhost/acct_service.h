#pragma once

#include <QString>

namespace raz::testhost {

class HostLedger;
class HostStore;
class Router;
class TokenStore;
class WebServiceAuth;

// The accounting side of the maker's host: the posting templates each company
// sends ("/v1/acct/tables"), the day's posting built from them
// ("/v1/acct/posting", see PostingGenerator) and the JEX journal-voucher
// service that stands in for a Reynolds & Reynolds DMS ("/v1/ws/jex").
class AcctService {
public:
    AcctService(HostStore& store, TokenStore& tokens, HostLedger& ledger, const WebServiceAuth& auth);
    void addRoutes(Router& router);

    // The stored exchange text of a company's table ("ADP", "RR", "DEF", "HDR", "DTL").
    QString table(const QString& cmf, const QString& code) const;

private:
    HostStore& m_store;
    TokenStore& m_tokens;
    HostLedger& m_ledger;
    const WebServiceAuth& m_auth;
};

} // namespace raz::testhost
