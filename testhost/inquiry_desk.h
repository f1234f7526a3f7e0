#pragma once

#include "registration_desk.h"

namespace raz::testhost {

class HostLedger;
class HostRegistry;

// The inquiry desk of the host: title and registration inquiries ("TINQ"),
// name searches ("NINQ": customers by ID number or name, lienholders, and the
// trim levels of a VIN), address searches ("EINQ") and new business customers
// ("MAIN" with plate tag code "AC").
class InquiryDesk {
public:
    // Rows of a search-reply page.
    static constexpr int SearchPage = 10;

    InquiryDesk(HostLedger& ledger, HostRegistry& registry);

    QString process(const HostContext& ctx, const HostRequest& request);

private:
    QString titleInquiry(const HostContext& ctx, const HostRequest& request);
    QString search(const HostContext& ctx, const HostRequest& request);
    QString addBusinessCustomer(const HostContext& ctx, const HostRequest& request);

    HostLedger& m_ledger;
    HostRegistry& m_registry;
};

} // namespace raz::testhost
