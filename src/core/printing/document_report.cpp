/*
 * Builds the report job of one printable document for one record. It looks the code up in the
 * document table and runs the document's record query over the source table through TReportRunner.
 * It keeps the first row, with its encrypted identifiers in clear text, and adds the layout, the
 * company row, the time and the CompanyName parameter. The rows are captured by value in the job's
 * row factory, so the job holds its own data after make returns.
 */
#include "printing/document_report.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/raz_error.h"
#include "data/cdv_enc_base.h"
#include "data/dm_data_dictionary.h"
#include "data/encrypted_columns.h"
#include "printing/document_table.h"
#include "reports/report_runner.h"

namespace raz {

namespace {

// Encrypted identifiers of the record in clear text, as the entry windows show them.
void decryptIdentifiers(QVariantMap& row, bool inquiry)
{
    TdmDataDictionary* dictionary = TdmDataDictionary::current();
    // Without a dictionary the identifiers stay as stored and no error is raised.
    if (!dictionary)
        return;
    // Column names match case-insensitively, and null values are left untouched.
    const QStringList& columns = inquiry ? encryptedcolumns::inquiry() : encryptedcolumns::registration();
    for (auto it = row.begin(); it != row.end(); ++it)
        if (columns.contains(it.key(), Qt::CaseInsensitive) && !it.value().isNull())
            it.value() = dictionary->cebDMD().readText(it.value());
}

QString stemOf(const char* name)
{
    // Spaces and hyphens are dropped: "Back-out Receipt" becomes "BackoutReceipt".
    return QString::fromLatin1(name).remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
}

} // namespace

TDocumentReport TDocumentReport::make(int code, const QString& sourceTable, const QString& key)
{
    const documents::Document* document = documents::find(code);
    // Code 38 is in the table but prints through the certificate job, so it is refused here.
    if (!document || code == documents::RegistrationCertificate)
        throw RazError(QStringLiteral("Document %1 is not a report").arg(code));
    const QString table = documents::sourceTable(sourceTable);
    if (table.isEmpty())
        throw RazError(QStringLiteral("Unknown source table %1").arg(sourceTable));

    TDocumentReport out;
    out.fileStem = stemOf(document->name);
    // The full report belongs to a company; outside one nothing prints.
    if (code == documents::FullReport && company().Id() == 0) {
        out.empty = true;
        return out;
    }
    TReportValues values;
    values.companyId = company().Id();
    // Inquiry documents filter by reference and the others by control number, both with the key
    // trimmed.
    if (document->inquiry)
        values.reference = key.trimmed();
    else
        values.control = key.trimmed();
    const TReportRunner runner;
    QList<QVariantMap> rows = runner.records(QString::fromLatin1(document->querySection), values, table,
                                             QString::fromLatin1(document->database));
    if (rows.isEmpty())
        throw RazError((document->inquiry ? QStringLiteral("Can't find reference: ") : QStringLiteral("Can't find control number: "))
                       + key.trimmed());
    // When the key matches several records, only the first prints.
    rows = rows.mid(0, 1);
    decryptIdentifiers(rows.first(), document->inquiry);

    QString layout = QString::fromLatin1(document->layout);
    // For the inquiry, LsrNameType "C" in the record picks the customer layout in place of the
    // table's layout.
    if (code == documents::Inquiry) {
        out.customerInquiry = rows.first().value(QStringLiteral("LsrNameType")).toString().trimmed() == QLatin1String("C");
        layout = documents::inquiryLayout(out.customerInquiry);
    }
    out.job.layout = TReportLayout::load(layout);
    // The lambda copies the rows and builds a fresh ListRowSource on each call.
    out.job.rows = [rows] { return std::make_unique<ListRowSource>(rows); };
    // The company query runs with no source table; value(0) yields an empty map when it returns no
    // row.
    out.job.context.company = runner.records(QString::fromLatin1(document->companySection), values, QString()).value(0);
    out.job.context.now = Clock::now();
    out.job.context.params.insert(QStringLiteral("CompanyName"), company().Name1());
    return out;
}

} // namespace raz
