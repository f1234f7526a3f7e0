#pragma once

#include <QChar>
#include <QString>

namespace raz {

// The status of a transaction record: a letter in TransactionStatus
// (registrations) or TransStat (inquiries) and a description in MOXL1.
//
//   "I" Incomplete (n) / Imported   "R" Ready to Send / Fees Returned
//   "T" Completed   "V" Reserved   "X" Void   "F" Failed
class TTransactionStatus {
public:
    // The descriptions as the records hold them.
    static QString incomplete(int failCount); // "Incomplete (n)"
    static QString readyToSend() { return QStringLiteral("Ready to Send"); }
    static QString completed() { return QStringLiteral("Completed"); }
    static QString imported() { return QStringLiteral("Imported"); }
    static QString feesReturned() { return QStringLiteral("Fees Returned"); } // "R"
    static QString reserved() { return QStringLiteral("Reserved"); }          // "V"
    static QString voided() { return QStringLiteral("Void"); }                // "X"
    static QString failed() { return QStringLiteral("Failed"); }              // "F"
    // The description of a status letter ("I" with the count of failed rules);
    // empty for a letter that has none.
    static QString description(QChar letter, int failCount = 0);

    // The first character of the trimmed status text; a null QChar when blank.
    static QChar letter(const QString& status);
    static bool isCompleted(const QString& status) { return letter(status) == QLatin1Char('T'); }
    static bool isReady(const QString& status) { return letter(status) == QLatin1Char('R'); }
    static bool isIncomplete(const QString& status) { return letter(status) == QLatin1Char('I'); }
    // Blank, "I" or "R": the record may still be changed.
    static bool isEditable(const QString& status);
    // An existing record whose status lets an import replace it ("I,J,I,E,P,R").
    static bool isReimportable(const QString& status);

    // The registration list's filters as conditions over the record columns.
    enum class ListFilter { All, Incomplete, Complete };
    static QString filterCondition(ListFilter filter);
};

} // namespace raz
