/*
 * Builds the fee report job from the Fees.db table. One query helper reads either the TOTAL line
 * or all other lines; job uses the other lines as its row source and the TOTAL line's Amount as a
 * parameter, together with the company codes and the run time. hasLines tells callers whether
 * there is any fee line to show.
 */
#include "reports/fee_report.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/sql_translator.h"
#include "reports/report_values.h"

namespace raz {

namespace {

// "SELECT * FROM "Fees.db" WHERE FeeDescription = / <> 'TOTAL'", the value bound.
QSqlQuery feeLines(bool total)
{
    // The statement is translated against the dbTbls schema, and "TOTAL" is bound rather than
    // spliced into the text.
    const QString sql = TSqlTranslator::standard().translate(
        QStringLiteral("SELECT * FROM \"Fees.db\" WHERE FeeDescription ") + (total ? QStringLiteral("=") : QStringLiteral("<>"))
            + QStringLiteral(" ?"),
        TDatabase::instance().schema(QStringLiteral("dbTbls")));
    return TDatabase::instance().exec(sql, {QStringLiteral("TOTAL")});
}

} // namespace

bool TFeeReport::hasLines()
{
    // One next() suffices: true when any line other than TOTAL exists.
    QSqlQuery q = feeLines(false);
    return q.next();
}

TReportJob TFeeReport::job(const QString& control, const QString& ownerName)
{
    TReportJob job;
    job.layout = TReportLayout::load(QStringLiteral("rptFeeReport"));
    // The lambda runs a fresh query each time rows are requested.
    job.rows = [] { return std::make_unique<SqlRowSource>(feeLines(false)); };
    const TCompany& c = company();
    // One timestamp feeds the context, Date and Time, so they agree.
    const QDateTime now = Clock::now();
    job.context.now = now;
    job.context.company = {{QStringLiteral("Name1"), c.Name1()},
                           {QStringLiteral("MOXCode"), c.MOXCode()},
                           {QStringLiteral("DMVCode"), c.DMVCode()}};
    QSqlQuery total = feeLines(true);
    // Without a TOTAL line, Total is a null QVariant. Time is the part of reportRunDateTime after
    // its first space.
    job.context.params = {{QStringLiteral("Total"), total.next() ? total.value(QStringLiteral("Amount")) : QVariant()},
                          {QStringLiteral("Date"), now.toString(QStringLiteral("MM/dd/yyyy"))},
                          {QStringLiteral("Time"), reportRunDateTime(now).section(QLatin1Char(' '), 1)},
                          {QStringLiteral("UserID"), app().UserName()},
                          {QStringLiteral("Control"), control},
                          {QStringLiteral("OwnerName"), ownerName}};
    return job;
}

} // namespace raz
