#pragma once

#include "reports/report_output.h"

namespace raz {

// The fee report of the registration window ("Fees Preview"): the fee lines
// of "Fees.db" as detail, the line whose description is "TOTAL" as the total,
// and a heading with the company, the date and time, the user, the control
// number and the owner's name.
class TFeeReport {
public:
    // ownerName: owner 1's first, middle and last name.
    static TReportJob job(const QString& control, const QString& ownerName);
    // True when "Fees.db" holds a fee line.
    static bool hasLines();
};

} // namespace raz
