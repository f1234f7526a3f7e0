#pragma once

#include "reports/report_output.h"

#include <QStringList>

namespace raz::acct {

// The posting status report ("rptPostingStatus") of the business days given
// as the Accounting List shows them ("mm/dd/yyyy"); the days are bound
// values. Throws RazError when no day can be read.
TReportJob postingStatusReport(const QStringList& voucherDates);

} // namespace raz::acct
