#pragma once

#include "transactions/fee_items.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

class TDataSet;

// What a sending run left on each registration it sent, read back from the
// records: accepted ones with the host's answer (title number, plate, expiry,
// EFT amount and date, fee lines), the others with the host's reasons or why
// the exchange failed. The desktop shows it after Transmit and on a completed
// record; every entry that was not accepted is written to the error log.
class TSendSummary {
public:
    struct Entry {
        QString control;
        bool accepted = false;
        QString status;      // the record's status description ("Completed", "Incomplete (2)" ...)
        QString titleNumber; // TitleNum
        QString plate;
        QDate expiry;
        double eftAmount = 0;
        QDate eftDate;
        QList<TFeeItems::Row> fees;
        QStringList messages; // Msg1..Msg10
    };

    // The host's answer held by the current record.
    static Entry fromRecord(const TDataSet& regt);
    // One entry per control; a control that is not in the table gets an entry
    // saying so. The table is left on the last control read.
    static QList<Entry> read(TDataSet& regt, const QStringList& controls, const QStringList& accepted);

    // The lines a person reads for one entry: the first names the control and
    // the outcome, the rest the answer or the reasons.
    static QStringList lines(const Entry& entry);
    // The whole run: the run's own messages (host unreachable ...) first, then each entry.
    static QString text(const QList<Entry>& entries, const QStringList& runMessages);
    // Writes every entry not accepted, and the run's messages, to the error log.
    static void logProblems(const QList<Entry>& entries, const QStringList& runMessages);
};

} // namespace raz
