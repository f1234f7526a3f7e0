/*
 * Builds the posting status report job from voucher days: each day is trimmed and parsed as
 * MM/dd/yyyy, the valid ones become the report's begin dates, and fixed report info is handed to
 * TReportRunner.
 */
#include "accounting/acct_status_report.h"

#include "app/raz_error.h"
#include "reports/report_catalog.h"
#include "reports/report_runner.h"

namespace raz::acct {

TReportJob postingStatusReport(const QStringList& voucherDates)
{
    TReportValues values;
    for (const QString& day : voucherDates) {
        const QDate d = QDate::fromString(day.trimmed(), QStringLiteral("MM/dd/yyyy"));
        // Days that fail to parse are dropped silently; the call throws only when none is left.
        if (d.isValid())
            values.beginDates << d;
    }
    if (values.beginDates.isEmpty())
        throw RazError(QStringLiteral("No posting day to display."));
    TReportInfo info;
    info.key = QStringLiteral("posting-status");
    info.caption = QStringLiteral("Accounting Posting Status");
    info.section = QStringLiteral("SQL Posting Status");
    info.layout = QStringLiteral("rptPostingStatus");
    return TReportRunner().job(info, values);
}

} // namespace raz::acct
