#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace raz::acct {

// The posting status table AIPostStatus: one row per business day.
class TAcctPostStatus {
public:
    struct Row {
        QString voucherDate; // the business day, "mm/dd/yyyy"
        QString reference, sourceCo, transactionId, debitAmount, creditAmount, status, errorMessage;
        QString transactionDate; // "mm/dd/yyyy"
        int errorCount = 0;
        QHash<QString, QString> memos; // StartWIPRequest ... MOXDocReply
    };

    // Replaces the day's row in one transaction: a failure leaves the old row.
    static void replace(const Row& row);
    // The day's row; false when there is none.
    static bool find(const QString& voucherDate, Row* row);
    // Every row, in the order of the business days' texts (VoucherDateIndex).
    static QList<Row> all();
    // Deletes the rows of these business days ("mm/dd/yyyy"), in one transaction.
    static void remove(const QStringList& voucherDates);
    // Deletes the rows whose TransactionDate is more than days days before
    // today (dates read as dates; unreadable ones are kept). Logs what it did
    // in the "Others" log; gives the count removed.
    static int purge(int days, const QDate& today, const QString& companyFolder);
    static QString dayKey(const QString& voucherDate);
};

} // namespace raz::acct
