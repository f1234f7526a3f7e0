/*
 * Turns the rows of a report's statement into one of six comma-separated export layouts and saves
 * them to a file the user names. run asks the runner for a row source limited to the export's
 * columns. It reads the first row to tell an empty result from a real one, then asks for the file
 * name and passes that first row and the remaining source to write. write prints the chosen kind's
 * heading lines, sends every row through one shared loop that counts rows and keeps running totals
 * in cents, and ends with the kind's total lines.
 */
#include "reports/report_export.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/database.h"
#include "data/sql_translator.h"
#include "reports/report_runner.h"
#include "reports/report_values.h"

#include <QSaveFile>

namespace raz {

namespace {

// Every line, headings and totals included, ends with CR LF, added by the line lambda in write.
const QString kEol = QStringLiteral("\r\n");

// True only when OwnCheck is exactly "Y" and PlateTagCode exactly "L" after trimming; case
// matters, so "y" is not a lessee. customerName and the transaction-count owner column both branch
// on it.
bool isLessee(const TReportRow& row)
{
    return row.text(QStringLiteral("OwnCheck")).trimmed() == QLatin1String("Y")
           && row.text(QStringLiteral("PlateTagCode")).trimmed() == QLatin1String("L");
}

// Trims each part and drops the empty ones so no double blanks appear; for example {" Ann ", "",
// "Lee"} gives "Ann Lee", and all-empty parts give an empty string.
QString joinName(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(QLatin1Char(' '));
}

// Owner 1's first, middle and last name; used directly by the registration invoice and as the
// non-lessee branch of customerName.
QString owner1Name(const TReportRow& row)
{
    return joinName({row.text(QStringLiteral("Own1FirstName")), row.text(QStringLiteral("Own1MiddleName")),
                     row.text(QStringLiteral("Own1LastName"))});
}

// "$" + amount inside the quotes; an empty value stays an empty cell.
QString moneyCell(const QVariant& value)
{
    if (isEmptyValue(value))
        return TReportExport::cell(QString());
    // Dividing reportCents by 100 hands exportAmount the same cent figure the running totals add,
    // e.g. 1250 cents becomes 12.5.
    return TReportExport::cell(QStringLiteral("$") + exportAmount(double(reportCents(value)) / 100.0));
}

// EFTAmount less TradeModel; empty when there is no EFTAmount.
QVariant feeAmount(const TReportRow& row)
{
    const QVariant eft = row.value(QStringLiteral("EFTAmount"));
    if (isEmptyValue(eft))
        return QVariant();
    // Worked through cents: an EFTAmount of 2550 cents and a TradeModel of 1500 leave 1050,
    // returned as the text "10.50"; callers pass this text back through reportCents to total it.
    return QString::number(double(reportCents(eft) - reportCents(row.value(QStringLiteral("TradeModel")))) / 100.0, 'f', 2);
}

// Formats a running total held in cents, e.g. 123456 becomes exportAmount(1234.56).
QString amount(qint64 cents)
{
    return exportAmount(double(cents) / 100.0);
}

QString dateCell(const TReportRow& row, const char* column)
{
    return TReportExport::cell(reportDate(row.value(QString::fromLatin1(column))));
}

QString textCell(const TReportRow& row, const char* column)
{
    return TReportExport::cell(row.text(QString::fromLatin1(column)));
}

// Built once per write call, so every line of one file shows the same run time.
struct Heading {
    QString now, from, to, name, cmf, dealer;
};

// Process dates print as MM/dd/yyyy; the company name and codes come from company() at the moment
// of the write.
Heading heading(const TReportValues& values)
{
    const TCompany& c = company();
    return {reportRunDateTime(Clock::now()), values.fromDate.toString(QStringLiteral("MM/dd/yyyy")),
            values.toDate.toString(QStringLiteral("MM/dd/yyyy")), c.Name1(), c.MOXCode(), c.DMVCode()};
}

// Plate kinds of the transaction count: the nine the state's form names
// first, then the others in the order of the TRANSTYPES lookup.
QList<QPair<QString, QString>> countKinds()
{
    // These codes head the count in this fixed order, whatever the lookup's SortOrder says.
    const QStringList first = {QStringLiteral("N"),  QStringLiteral("T"),  QStringLiteral("S"),
                               QStringLiteral("L"),  QStringLiteral("LR"), QStringLiteral("D"),
                               QStringLiteral("LS"), QStringLiteral("MC"), QStringLiteral("MU")};
    QList<QPair<QString, QString>> lookup;
    TDatabase& db = TDatabase::instance();
    const QString sql = TSqlTranslator::standard().translate(
        QStringLiteral("SELECT Code, Description FROM \":TBLS:lookup.db\" WHERE TableName = ? ORDER BY SortOrder, Description"),
        QString());
    // Reads the lookup.db rows whose TableName is TRANSTYPES, ordered by SortOrder and then
    // Description; codes and descriptions are trimmed.
    QSqlQuery q = db.exec(sql, {QStringLiteral("TRANSTYPES")});
    while (q.next())
        lookup.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    QList<QPair<QString, QString>> kinds;
    // Each of the nine takes its description from the lookup. If several lookup rows share the
    // code, the last one wins, and a code the lookup lacks shows the code itself, e.g. "LR:"
    // followed by its count.
    for (const QString& code : first) {
        QString description = code;
        for (const auto& [c, d] : lookup)
            if (c == code)
                description = d;
        kinds.append({code, description});
    }
    // The remaining lookup codes follow in lookup order, so a kind the nine do not name still gets
    // its own count line.
    for (const auto& entry : lookup)
        if (!first.contains(entry.first))
            kinds.append(entry);
    return kinds;
}

} // namespace

// Each export's list is the shared list plus the extra columns its write case reads; the inquiry
// export reads its own set, and None yields an empty list.
QStringList TReportExport::columns(TReportInfo::Export kind)
{
    using E = TReportInfo::Export;
    // Sort keys, the lessee test, both customer names and the fee.
    const QStringList common = {QStringLiteral("DMVDate"),         QStringLiteral("Control"),        QStringLiteral("PlateTagCode"),
                                QStringLiteral("OwnCheck"),        QStringLiteral("LeaseFirstName"), QStringLiteral("LeaseMiddleName"),
                                QStringLiteral("InsAgent"),        QStringLiteral("Own1FirstName"),  QStringLiteral("Own1MiddleName"),
                                QStringLiteral("Own1LastName"),    QStringLiteral("EFTAmount"),      QStringLiteral("TradeModel"),
                                QStringLiteral("MOXL5"),           QStringLiteral("UserID")};
    switch (kind) {
    case E::TitleInvoice:
        return common + QStringList{QStringLiteral("Lease2ID"), QStringLiteral("Lien2Id"), QStringLiteral("VehVIN")};
    case E::RegistrationInvoice:
        return common + QStringList{QStringLiteral("TradeToName"), QStringLiteral("TradeTitle"), QStringLiteral("RegMonths"),
                                    QStringLiteral("VehType"), QStringLiteral("Plate")};
    case E::InquiryInvoice:
        return {QStringLiteral("DMVDate"), QStringLiteral("Reference"), QStringLiteral("LicenseReq"), QStringLiteral("MakeReq"),
                QStringLiteral("VINReq"),  QStringLiteral("EFTAmt"),    QStringLiteral("UserId")};
    case E::DebitSummary:
        return common + QStringList{QStringLiteral("TradeTitle"), QStringLiteral("NotaryDate"), QStringLiteral("EFTDate"),
                                    QStringLiteral("OwnSupp1"), QStringLiteral("MotorHomeChassis"), QStringLiteral("Plate"),
                                    QStringLiteral("RepPlate")};
    case E::TransactionCount:
        return common;
    case E::ZurDealer:
        return common + QStringList{QStringLiteral("VehVIN"), QStringLiteral("Plate")};
    case E::None:
        break;
    }
    return {};
}

// Example: He said "hi" becomes "He said ""hi""" once the outer quotes are added; commas and line
// breaks inside are kept and held in one cell by the quotes.
QString TReportExport::cell(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString TReportExport::customerName(const TReportRow& row)
{
    if (isLessee(row))
        return joinName({row.text(QStringLiteral("LeaseFirstName")), row.text(QStringLiteral("LeaseMiddleName")),
                         row.text(QStringLiteral("InsAgent"))});
    return owner1Name(row);
}

QString TReportExport::fileFilter()
{
    // The pipe-separated pairs give "CSV Files (*.csv)" and "All Files (*.*)", each followed by
    // its pattern.
    return QStringLiteral("%1 Files (*.%2)|*.%2|All Files (*.*)|*.*").arg(QStringLiteral("CSV"), QStringLiteral("csv"));
}

QString TReportExport::withCsvSuffix(const QString& fileName)
{
    // Case-insensitive, so "out.CSV" is kept while "out.txt" becomes "out.txt.csv".
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? fileName : fileName + QStringLiteral(".csv");
}

qint64 TReportExport::write(TReportInfo::Export kind, const TReportValues& values, const TReportRow& first,
                            ReportRowSource& rest, QIODevice& out)
{
    using E = TReportInfo::Export;
    // Built before the switch, so it is read even for kinds that print only part of it.
    const Heading h = heading(values);
    // Each call writes one text line as UTF-8 plus CR LF; device errors show up when run commits
    // the file.
    auto line = [&out](const QString& text) { out.write((text + kEol).toUtf8()); };
    auto companyLines = [&] {
        line(QStringLiteral("COMPANY NAME: ") + h.name + QStringLiteral(" - ") + h.cmf + QLatin1Char(','));
        line(QStringLiteral("DEALER ID: ") + h.dealer + QLatin1Char(','));
    };
    // The invoice kinds share this block: a title line, run time, process dates, the two company
    // lines and a blank separator line.
    auto invoiceHeading = [&](const QString& title) {
        line(title);
        line(QStringLiteral("RUN DATE & TIME: ") + h.now + QLatin1Char(','));
        line(QStringLiteral("PROCESS DATE:") + h.from + QStringLiteral(" to ") + h.to);
        companyLines();
        line(QString());
    };

    qint64 count = 0;
    // Running totals in cents: sum serves every kind, while sum2 and sum3 serve only the ZUR
    // dealer report.
    qint64 sum = 0, sum2 = 0, sum3 = 0;
    // Counts per trimmed PlateTagCode, used only by the transaction count report.
    QHash<QString, qint64> kinds;
    TReportRow last;
    // Shared row loop: starts from the first row already read, pulls more rows from rest until a
    // null row, and updates last and count after each one, so count equals the rows written. A
    // null first row writes nothing and leaves count at 0.
    auto each = [&](const std::function<void(const TReportRow&)>& write) {
        for (TReportRow row = first; !row.isNull(); row = rest.next()) {
            write(row);
            last = row;
            ++count;
        }
    };

    switch (kind) {
    case E::TitleInvoice:
    case E::RegistrationInvoice: {
        // Title and registration invoices share the header and totals and differ in their row
        // cells and in which amount is summed.
        const bool title = kind == E::TitleInvoice;
        invoiceHeading(title ? QStringLiteral(",,,BMV Invoice Report - Vehicle Title")
                             : QStringLiteral(",,,BMV Invoice Report - Vehicle Registration"));
        line(QStringLiteral("Trans Date,Tran Type,Zevuz Trans#,Boss Trans#,Customer,Plate Year,Plate Type,DLN/ID #/Plate #,Fee Amount,CSR"));
        each([&](const TReportRow& r) {
            QStringList cells;
            if (title) {
                // Title rows show and total the fee from feeAmount; Plate Year and Plate Type stay
                // empty cells.
                const QVariant fee = feeAmount(r);
                sum += reportCents(fee);
                cells = {dateCell(r, "DMVDate"), textCell(r, "MOXL5"), textCell(r, "Lease2ID"), textCell(r, "Lien2Id"),
                         cell(customerName(r)), cell(QString()), cell(QString()), textCell(r, "VehVIN"), moneyCell(fee),
                         textCell(r, "UserID")};
            } else {
                // Registration rows show and total TradeModel and name owner 1 only, even for a
                // lessee.
                const QVariant reg = r.value(QStringLiteral("TradeModel"));
                sum += reportCents(reg);
                cells = {dateCell(r, "DMVDate"), textCell(r, "MOXL5"), textCell(r, "TradeToName"), textCell(r, "TradeTitle"),
                         cell(owner1Name(r)), textCell(r, "RegMonths"), textCell(r, "VehType"), textCell(r, "Plate"),
                         moneyCell(reg), textCell(r, "UserID")};
            }
            line(cells.join(QLatin1Char(',')));
        });
        line(QString());
        // count is final here because each has finished; e.g. 3 rows with fees of 1050, 400 and 0
        // cents end in Total Transactions 3 and a fee total of 1450 cents, formatted.
        line(QStringLiteral(",,,,Total Transactions:,") + QString::number(count) + QStringLiteral(",,Fee Totals:,") + amount(sum));
        break;
    }
    case E::InquiryInvoice:
        invoiceHeading(QStringLiteral(",,,BMV Invoice Report - Inquiry"));
        line(QStringLiteral("Date,Control,Plate,Title,VIN,Amount,User"));
        each([&](const TReportRow& r) {
            // The inquiry export reads EFTAmt, its own column name, not EFTAmount.
            sum += reportCents(r.value(QStringLiteral("EFTAmt")));
            line(QStringList{dateCell(r, "DMVDate"), textCell(r, "Reference"), textCell(r, "LicenseReq"), textCell(r, "MakeReq"),
                             textCell(r, "VINReq"), moneyCell(r.value(QStringLiteral("EFTAmt"))), textCell(r, "UserId")}
                     .join(QLatin1Char(',')));
        });
        // The inquiry export ends with a single total line, with no row count and no blank line
        // before it.
        line(QStringLiteral(",,,,Total:,$") + amount(sum));
        break;
    case E::DebitSummary:
        // The debit summary heading has its own order: the run time comes after the company lines,
        // and no process dates are printed.
        line(QStringLiteral(",,,,,ZADADOZ IVUVIZOVOV UDEDUVE ZIROVIRAVARE VIZAZI"));
        line(QStringLiteral(",,,,,DEBIT SUMMARY REPORT"));
        companyLines();
        line(QStringLiteral("RUN DATE & TIME: ") + h.now + QLatin1Char(','));
        line(QStringLiteral("Control,Trans ID,Purc Dte,Proc Dte,Debit Dte,Owner Name,Cust No,Tran Type,Stock No,Old Plt,New Plt,Purchase Price,IN BMV Fee,Total Fees"));
        each([&](const TReportRow& r) {
            const QVariant eft = r.value(QStringLiteral("EFTAmount"));
            // EFTAmount fills both the IN BMV Fee and Total Fees cells and is the only amount
            // totalled; RepPlate is printed under Purchase Price.
            sum += reportCents(eft);
            line(QStringList{textCell(r, "Control"), textCell(r, "TradeTitle"), dateCell(r, "NotaryDate"), dateCell(r, "DMVDate"),
                             dateCell(r, "EFTDate"), cell(customerName(r)), textCell(r, "OwnSupp1"), textCell(r, "MOXL5"),
                             textCell(r, "MotorHomeChassis"), cell(QString()), textCell(r, "Plate"),
                             moneyCell(r.value(QStringLiteral("RepPlate"))), moneyCell(eft), moneyCell(eft)}
                     .join(QLatin1Char(',')));
        });
        line(QString());
        // The sub-total line carries the DMVDate of the last row written, as kept by each; the
        // sub-total and grand total print the same sum.
        line(QStringLiteral(",,,,,,,") + reportDate(last.value(QStringLiteral("DMVDate"))) + QStringLiteral(",,,,DEBIT SUB-TOTAL:,,$")
             + amount(sum));
        line(QStringLiteral(",,,,,,,,,,,GRAND TOTAL:,,$") + amount(sum));
        break;
    case E::TransactionCount:
        line(QStringLiteral(",,TRANSACTION COUNT REPORT"));
        companyLines();
        line(QStringLiteral("RUN DATE & TIME: ") + h.now + QLatin1Char(','));
        line(QStringLiteral("PROCESSING DATE:,") + h.from + QStringLiteral(" to ") + h.to);
        line(QStringLiteral("TRANS NAME,PROC DATE,CONTROL NO,OWNER NAME"));
        each([&](const TReportRow& r) {
            // Every tag code is counted, empty ones under an empty key, but only codes returned by
            // countKinds are printed below.
            kinds[r.text(QStringLiteral("PlateTagCode")).trimmed()] += 1;
            // The owner column shows only a last name: the lessee's InsAgent or owner 1's last
            // name.
            const QString owner = isLessee(r) ? r.text(QStringLiteral("InsAgent")) : r.text(QStringLiteral("Own1LastName"));
            line(QStringList{textCell(r, "MOXL5"), dateCell(r, "DMVDate"), textCell(r, "Control"), cell(owner)}.join(QLatin1Char(',')));
        });
        line(QString());
        line(QStringLiteral("Tansactions Count"));
        // countKinds runs its lookup query here, after all rows are written; kinds.value gives 0
        // for a kind with no rows.
        for (const auto& [code, description] : countKinds())
            line(description + QStringLiteral(":,") + QString::number(kinds.value(code)));
        break;
    case E::ZurDealer:
        line(QStringLiteral(",,,,ZUR Dealer Transaction Report"));
        line(QStringLiteral("RUN DATE & TIME:,") + h.now);
        // The ZUR heading prints the selling dealer code from the report values instead of the
        // company lines.
        line(QStringLiteral("SELLING DEALER CMF#:,") + values.sellingMoxCmf);
        line(QStringLiteral("PROCESSING DATE:,") + h.from + QStringLiteral(" to ") + h.to);
        line(QStringLiteral("Trans Date,Ctrl No,Tran Type,Customer,VIN,Plate#,Title/Lien Fees,Reg Fees,Total Fees,CSR"));
        each([&](const TReportRow& r) {
            const QVariant fee = feeAmount(r);
            const QVariant reg = r.value(QStringLiteral("TradeModel"));
            const QVariant eft = r.value(QStringLiteral("EFTAmount"));
            // Three totals kept side by side, one per fee column: the fee, TradeModel and
            // EFTAmount.
            sum += reportCents(fee);
            sum2 += reportCents(reg);
            sum3 += reportCents(eft);
            // The fee cell is written unquoted with its own comma, as the state's form has it.
            line(QStringList{dateCell(r, "DMVDate"), textCell(r, "Control"), textCell(r, "MOXL5"), cell(customerName(r)),
                             textCell(r, "VehVIN"), textCell(r, "Plate")}
                     .join(QLatin1Char(','))
                 + QLatin1Char(',') + QStringLiteral("$") + amount(reportCents(fee)) + QLatin1Char(',')
                 + QStringList{moneyCell(reg), moneyCell(eft), textCell(r, "UserID")}.join(QLatin1Char(',')));
        });
        // Unlike the invoices, no blank line comes before the totals.
        line(QStringLiteral("Total Transactions:,") + QString::number(count));
        line(QStringLiteral(",,,,Fee Totals:,$") + amount(sum) + QStringLiteral(",$") + amount(sum2) + QStringLiteral(",$")
             + amount(sum3));
        break;
    case E::None:
        // Reached only when write is called directly with None; run rejects None before any file
        // is opened.
        throw RazError(QStringLiteral("This report has no export file"));
    }
    return count;
}

TReportExport::Result TReportExport::run(const TReportRunner& runner, const TReportInfo& report, const TReportValues& values,
                                         const std::function<QString()>& askFileName, QString* writtenPath)
{
    // Checked before any statement runs, so a report without an export never reaches the database
    // or the file dialog.
    if (report.exportKind == TReportInfo::Export::None)
        throw RazError(QStringLiteral("This report has no export file"));
    // Rows come from the dbCompany database and are limited to the columns this export's write
    // case reads.
    std::unique_ptr<ReportRowSource> rows = runner.rows(report.section, values, report.sources, QStringLiteral("dbCompany"),
                                                        columns(report.exportKind));
    // The first row is read before asking for a file name, so an empty result informs the user and
    // never prompts or creates a file.
    const TReportRow first = rows->next();
    if (first.isNull()) {
        Prompt::current().information(QStringLiteral("No Records Found."));
        return Result::NoRows;
    }
    // A null askFileName behaves like a cancelled dialog.
    const QString chosen = askFileName ? askFileName() : QString();
    if (chosen.isEmpty())
        return Result::Cancelled;
    const QString path = withCsvSuffix(chosen);
    // QSaveFile writes to a temporary file and replaces path only on commit; if write throws, no
    // commit happens and any existing file of that name is left as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw RazError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString());
    write(report.exportKind, values, first, *rows, file);
    if (!file.commit())
        throw RazError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString());
    // writtenPath receives the name with the suffix actually used, and only on success.
    if (writtenPath)
        *writtenPath = path;
    Prompt::current().information(QStringLiteral("Report data exported successfully"));
    return Result::Written;
}

} // namespace raz
