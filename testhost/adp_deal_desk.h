#pragma once

#include "demo_deals.h"

#include <QByteArray>
#include <optional>

namespace raz::testhost {

// The ADP DMS stand-in's answers to "eoapi" requests, from the demo deal set:
//   VehicleSales (set query, selection WITH ID = "N" ||1): the deal, when it is
//     in the group asked (its adpGroup, else "NEW"); its values under the ADP
//     export's column names plus DealNo, CustNo, CoCustNo, Name1, CoName1,
//     FinanceSource, FinInstituteCode and Age (days since the sale);
//   PRIVLIBFinanceInsurance ('DNA'): the dealer data;
//   Customer (item "4*" + customer number, "3*" + finance code): name and address.
// A deal not in the group is answered with error code 0 and no values.
class AdpDealDesk {
public:
    QByteArray answer(const QByteArray& request);

private:
    const DemoDeals& deals();
    std::optional<DemoDeals> m_deals;
};

} // namespace raz::testhost
