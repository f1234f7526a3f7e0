#pragma once

#include "reports/report_catalog.h"
#include "reports/report_output.h"
#include "reports/report_sql.h"

#include <QVariantMap>

namespace raz {

// Runs report statements and builds report jobs from them.
class TReportRunner {
public:
    TReportRunner();
    explicit TReportRunner(TReportSql sql);

    const TReportSql& sql() const { return m_sql; }

    // Rows of a section over the given tables, read forward once. With a
    // column list, the statement's "R.*" reads only those columns of the
    // transaction (an export that needs a dozen of its 250 columns).
    std::unique_ptr<ReportRowSource> rows(const QString& section, const TReportValues& values, const QString& sources,
                                          const QString& databaseName = QStringLiteral("dbCompany"),
                                          const QStringList& columns = {}) const;
    // Every row of a section as names and values (a document's record and
    // its company row: a few rows at most).
    QList<QVariantMap> records(const QString& section, const TReportValues& values, const QString& sources,
                               const QString& databaseName = QStringLiteral("dbCompany")) const;
    // The company row of "SQL General Company Report" as names and values
    // (empty when the company has no row).
    QVariantMap companyFields(const QVariant& companyId) const;

    // A management report of the catalogue over a range (sources: the
    // report's own when empty). The context carries the company row and the
    // parameters FromDate, ToDate ("mm/dd/yyyy"), SellingCmf and DocStatus.
    TReportJob job(const TReportInfo& report, const TReportValues& values, const QString& sources = QString()) const;

private:
    TReportSql m_sql;
};

} // namespace raz
