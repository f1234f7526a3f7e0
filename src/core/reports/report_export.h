#pragma once

#include "reports/report_catalog.h"
#include "reports/report_row_source.h"
#include "reports/report_sql.h"

#include <QIODevice>
#include <functional>

namespace raz {

class TReportRunner;

// The comma-separated export files of the reports window: the state's
// invoice reports (title, registration, inquiry), the debit summary, the
// transaction count and the ZUR dealer transaction report. Lines end with
// CR LF; every cell is in double quotes (a quote inside is doubled).
class TReportExport {
public:
    enum class Result { NoRows, Cancelled, Written };

    // The save dialog's filter.
    static QString fileFilter();
    // ".csv" appended unless the name already ends with it.
    static QString withCsvSuffix(const QString& fileName);

    // Runs the report's statement; with no rows says "No Records Found.";
    // otherwise asks for the file name (empty: cancelled), writes the file
    // (".csv" appended when missing) and says "Report data exported successfully".
    static Result run(const TReportRunner& runner, const TReportInfo& report, const TReportValues& values,
                      const std::function<QString()>& askFileName, QString* writtenPath = nullptr);

    // Writes the lines of an export from rows already read (first is the first
    // row) to a device. Returns the number of rows written.
    static qint64 write(TReportInfo::Export kind, const TReportValues& values, const TReportRow& first,
                        ReportRowSource& rest, QIODevice& out);

    // The transaction (or inquiry) columns an export reads, the ones its
    // statement sorts by included.
    static QStringList columns(TReportInfo::Export kind);

    // The customer of a row: the lessee's first, middle and last name
    // (LeaseFirstName, LeaseMiddleName, InsAgent) when OwnCheck is "Y" and
    // PlateTagCode is "L", else owner 1's; the non-empty parts joined by blanks.
    static QString customerName(const TReportRow& row);
    // A cell: the text in double quotes with inner quotes doubled.
    static QString cell(const QString& text);
};

} // namespace raz
