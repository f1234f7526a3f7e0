/*
 * Reads and writes the AIPostStatus table in the open company's schema, one row per business day
 * keyed by VoucherSeqDate, which is the day as yyyyMMdd. Every call resolves the schema through
 * table(), which throws when no company is open; purge checks this first and returns 0 instead.
 * replace and remove commit their TSqlTransaction only after all their statements have run. purge
 * deletes row by row and logs a failed delete instead of stopping.
 */
#include "accounting/acct_post_status.h"

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/sql_transaction.h"

#include <QSqlQuery>

namespace raz::acct {

namespace {

// These are the memo columns, written after the fixed columns in this order; replace appends one
// column and one value for each name.
const char* const kMemos[] = {"StartWIPRequest", "StartWIPReply", "TransWIPRequest", "TransWIPReply",
                              "PostWIPRequest",  "PostWIPReply",  "ErrorMsgRequest", "ErrorMsgReply",
                              "MOXDocRequest",   "MOXDocReply"};

QString table()
{
    const QString schema = TDatabase::instance().schema(QString::fromLatin1(TDatabase::dbCompany));
    if (schema.isEmpty())
        throw RazError(QStringLiteral("No company is open."));
    return schema + QStringLiteral(".\"AIPostStatus\"");
}

QDate parse(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy"));
}

void logOthers(const QString& text)
{
    if (ZAZAVizavidivav::exists())
        app().WriteLog(5, 2, true, QString(), text);
}

} // namespace

QString TAcctPostStatus::dayKey(const QString& voucherDate)
{
    // Surrounding spaces are trimmed before parsing; text that is not a valid mm/dd/yyyy date
    // gives an empty key.
    const QDate d = parse(voucherDate);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

void TAcctPostStatus::replace(const Row& row)
{
    const QString key = dayKey(row.voucherDate);
    if (key.isEmpty())
        throw RazError(QStringLiteral("Not a date: %1").arg(row.voucherDate));
    QStringList cols = {QStringLiteral("VoucherSeqDate"), QStringLiteral("Reference"), QStringLiteral("SourceCo"),
                        QStringLiteral("VoucherDate"), QStringLiteral("TransactionDate"), QStringLiteral("TransactionID"),
                        QStringLiteral("DebitAmount"), QStringLiteral("CreditAmount"), QStringLiteral("Status"),
                        QStringLiteral("ErrorCount"), QStringLiteral("ErrorMessage")};
    QVariantList params = {key, row.reference, row.sourceCo, row.voucherDate, row.transactionDate, row.transactionId,
                           row.debitAmount, row.creditAmount, row.status, row.errorCount, row.errorMessage};
    for (const char* m : kMemos) {
        cols << QString::fromLatin1(m);
        const QString v = row.memos.value(QString::fromLatin1(m));
        // An empty or missing memo is stored as NULL, not as an empty string.
        params << (v.isEmpty() ? QVariant() : QVariant(v));
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    auto& db = TDatabase::instance();
    TSqlTransaction tx;
    // The delete matches both the text date and the key, so an earlier row stored under either
    // form is gone before the insert.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE VoucherDate = ? OR VoucherSeqDate = ?").arg(table()), {row.voucherDate, key});
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table(), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
    tx.commit();
}

namespace {

const char* const kRowColumns = "SELECT Reference, SourceCo, VoucherDate, TransactionDate, TransactionID, DebitAmount, "
                                "CreditAmount, Status, ErrorCount, ErrorMessage FROM %1";

void readRow(const QSqlQuery& q, TAcctPostStatus::Row* row)
{
    row->reference = q.value(0).toString();
    row->sourceCo = q.value(1).toString();
    row->voucherDate = q.value(2).toString();
    row->transactionDate = q.value(3).toString();
    row->transactionId = q.value(4).toString();
    row->debitAmount = q.value(5).toString();
    row->creditAmount = q.value(6).toString();
    row->status = q.value(7).toString();
    row->errorCount = q.value(8).toInt();
    row->errorMessage = q.value(9).toString();
}

} // namespace

bool TAcctPostStatus::find(const QString& voucherDate, Row* row)
{
    QSqlQuery q = TDatabase::instance().exec(QString::fromLatin1(kRowColumns).arg(table()) + QStringLiteral(" WHERE VoucherSeqDate = ?"),
                                             {dayKey(voucherDate)});
    if (!q.next())
        return false;
    readRow(q, row);
    return true;
}

QList<TAcctPostStatus::Row> TAcctPostStatus::all()
{
    // VoucherDate holds mm/dd/yyyy text, so rows sort as text: by month first, with years
    // interleaved.
    QSqlQuery q = TDatabase::instance().exec(QString::fromLatin1(kRowColumns).arg(table()) + QStringLiteral(" ORDER BY VoucherDate"));
    QList<Row> rows;
    while (q.next()) {
        Row r;
        readRow(q, &r);
        rows << r;
    }
    return rows;
}

void TAcctPostStatus::remove(const QStringList& voucherDates)
{
    TSqlTransaction tx;
    for (const QString& day : voucherDates)
        TDatabase::instance().exec(QStringLiteral("DELETE FROM %1 WHERE VoucherDate = ?").arg(table()), {day});
    tx.commit();
}

int TAcctPostStatus::purge(int days, const QDate& today, const QString& companyFolder)
{
    auto& db = TDatabase::instance();
    const QString schema = db.schema(QString::fromLatin1(TDatabase::dbCompany));
    // With no open company or no such table, this returns 0 without logging, rather than throwing
    // as table() would.
    if (schema.isEmpty() || !db.tableExists(schema, QStringLiteral("AIPostStatus")))
        return 0;
    logOthers(QStringLiteral("Purging accounting transactions greater than %1 days old from: %2").arg(days).arg(companyFolder));
    const QDate limit = today.addDays(-days);
    QStringList old;
    QSqlQuery q = db.exec(QStringLiteral("SELECT VoucherSeqDate, TransactionDate FROM %1").arg(table()));
    while (q.next()) {
        // Column 1 is TransactionDate; a row whose date does not parse is never collected, so it
        // stays.
        const QDate d = parse(q.value(1).toString());
        // Example: with days 30, the limit is 30 days before today; a row dated exactly on the
        // limit is kept, and only strictly earlier ones are removed.
        if (d.isValid() && d < limit)
            old << q.value(0).toString();
    }
    int purged = 0;
    // Keys are gathered first and deleted afterwards, so the select is not being walked while rows
    // are removed; a delete that fails is logged and skipped, and it does not count.
    for (const QString& key : old) {
        try {
            db.exec(QStringLiteral("DELETE FROM %1 WHERE VoucherSeqDate = ?").arg(table()), {key});
            ++purged;
        } catch (const RazError& e) {
            logOthers(QStringLiteral("Database error: ") + e.text());
        }
    }
    if (purged > 0)
        logOthers(QStringLiteral("%1 Accounting record(s) purged").arg(purged));
    return purged;
}

} // namespace raz::acct
