/*
 * Runs the filled report statements on the database and shapes the results for reports. rows gives
 * a forward-only source, records gives a list of maps, and companyFields gives the company's row.
 * job builds a TReportJob whose rows factory fills and runs the statement again on every call, so
 * a preview and a print each read their own rows.
 */
#include "reports/report_runner.h"

#include "app/clock.h"
#include "app/company.h"
#include "data/database.h"

#include <QSqlRecord>

namespace raz {

TReportRunner::TReportRunner() : m_sql(TReportSql::filePath())
{
}

TReportRunner::TReportRunner(TReportSql sql) : m_sql(std::move(sql))
{
}

std::unique_ptr<ReportRowSource> TReportRunner::rows(const QString& section, const TReportValues& values,
                                                     const QString& sources, const QString& databaseName,
                                                     const QStringList& columns) const
{
    TReportStatement s = m_sql.statement(section, values, sources, databaseName);
    // Columns are narrowed after translation; an empty list leaves the statement as it is.
    s.sql = TReportSql::withColumns(s.sql, columns);
    return std::make_unique<SqlRowSource>(TDatabase::instance().exec(s.sql, s.params));
}

QList<QVariantMap> TReportRunner::records(const QString& section, const TReportValues& values, const QString& sources,
                                          const QString& databaseName) const
{
    const TReportStatement s = m_sql.statement(section, values, sources, databaseName);
    QSqlQuery q = TDatabase::instance().exec(s.sql, s.params);
    QList<QVariantMap> out;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QVariantMap row;
        for (int i = 0; i < rec.count(); ++i)
            if (!row.contains(rec.fieldName(i)))
                row.insert(rec.fieldName(i), q.value(i));
        out << row;
    }
    return out;
}

QVariantMap TReportRunner::companyFields(const QVariant& companyId) const
{
    TReportValues v;
    v.companyId = companyId;
    // value(0) is an empty map when the statement returns no row.
    return records(QStringLiteral("SQL General Company Report"), v, QString()).value(0);
}

TReportJob TReportRunner::job(const TReportInfo& report, const TReportValues& values, const QString& sources) const
{
    TReportJob job;
    job.layout = TReportLayout::load(report.layout);
    const QString from = sources.isEmpty() ? report.sources : sources;
    // The factory holds its own copies of the statements, section, values and sources.
    const TReportSql sql = m_sql;
    const QString section = report.section;
    // The statement is checked now, so a fault shows before any output opens.
    sql.statement(section, values, from);
    job.rows = [sql, section, values, from]() -> std::unique_ptr<ReportRowSource> {
        const TReportStatement s = sql.statement(section, values, from);
        return std::make_unique<SqlRowSource>(TDatabase::instance().exec(s.sql, s.params));
    };
    job.context.company = companyFields(company().Id());
    job.context.now = Clock::now();
    // An invalid date is stored as an empty text.
    job.context.params.insert(QStringLiteral("FromDate"), values.fromDate.toString(QStringLiteral("MM/dd/yyyy")));
    job.context.params.insert(QStringLiteral("ToDate"), values.toDate.toString(QStringLiteral("MM/dd/yyyy")));
    job.context.params.insert(QStringLiteral("SellingCmf"), values.sellingMoxCmf);
    job.context.params.insert(QStringLiteral("DocStatus"), values.docStatus);
    job.context.params.insert(QStringLiteral("CompanyName"), company().Name1());
    return job;
}

} // namespace raz
