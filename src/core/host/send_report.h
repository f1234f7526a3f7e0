#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

// What became of one transaction of a sending run.
struct TSendResult {
    enum class Outcome {
        Accepted,       // the host accepted it (a registration is now completed)
        Refused,        // the host answered and refused it, or answered with a message
        Failed,         // the exchange failed: no answer, or the message could not be built
        NotSent,        // left out before sending (consent, mailing address, dates, inventory)
        Unreachable,    // the host connection could not be opened
        NotFound,       // no record with that control number or reference
        ReplyLost,      // sent, but the answer never came: the host may have completed it;
                        // the control number is on the recovery list now
        ToRecover,      // on the recovery list already: recovered, never resent as new
    };

    QString control;      // the control number (registrations) or reference (inquiries) as given
    Outcome outcome = Outcome::NotSent;
    QString status;       // the record's status letter after the run (empty when not found)
    QString statusText;   // the record's status description ("Completed", "Incomplete", ...)
    QStringList messages; // the host's messages and the run's own for this transaction, in order

    bool accepted() const { return outcome == Outcome::Accepted; }
    // "accepted", "refused", "failed", "not sent", "unreachable", "not found",
    // "reply lost", "to recover".
    static QString outcomeName(Outcome outcome);
};

// The result of a sending run: one entry per transaction asked for, in the
// order given, and every message of the run in the order it came. Only the
// accepted transactions leave a caller's work list; the others stay with
// their status and messages.
struct TSendReport {
    QList<TSendResult> results;
    QStringList messages;

    // The control numbers (references) the host accepted, as given.
    QStringList accepted() const;
    // The others, as given: what stays in a work list.
    QStringList remaining() const;
    bool anyAccepted() const;
    // The messages of the transactions the host did not answer (not found, not
    // sent, failed, unreachable, lost, to recover): what no record's host
    // messages tell, so a window shows them itself.
    QStringList unansweredMessages() const;
    // The result of a control number (reference); nullptr when it was not in the run.
    const TSendResult* find(const QString& control) const;
};

} // namespace raz
