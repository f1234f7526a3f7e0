/*
 * Maps each outcome to its display name and answers the report's queries by scanning the results
 * in order: which controls were accepted, which remain, and which messages came from transactions
 * the host never answered.
 */
#include "host/send_report.h"

namespace raz {

QString TSendResult::outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Accepted:
        return QStringLiteral("accepted");
    case Outcome::Refused:
        return QStringLiteral("refused");
    case Outcome::Failed:
        return QStringLiteral("failed");
    case Outcome::NotSent:
        return QStringLiteral("not sent");
    case Outcome::Unreachable:
        return QStringLiteral("unreachable");
    case Outcome::NotFound:
        return QStringLiteral("not found");
    case Outcome::ReplyLost:
        return QStringLiteral("reply lost");
    case Outcome::ToRecover:
        return QStringLiteral("to recover");
    }
    // Reached only for a value outside the enum, which yields an empty string.
    return {};
}

QStringList TSendReport::accepted() const
{
    QStringList out;
    for (const TSendResult& r : results)
        if (r.accepted())
            out << r.control;
    return out;
}

QStringList TSendReport::remaining() const
{
    QStringList out;
    for (const TSendResult& r : results)
        if (!r.accepted())
            out << r.control;
    return out;
}

bool TSendReport::anyAccepted() const
{
    for (const TSendResult& r : results)
        if (r.accepted())
            return true;
    return false;
}

QStringList TSendReport::unansweredMessages() const
{
    QStringList out;
    // Accepted and Refused results are skipped because their messages are the host's own; the rest
    // are merged with duplicates dropped, in first-seen order.
    for (const TSendResult& r : results)
        if (r.outcome != TSendResult::Outcome::Accepted && r.outcome != TSendResult::Outcome::Refused)
            for (const QString& m : r.messages)
                if (!out.contains(m))
                    out << m;
    return out;
}

const TSendResult* TSendReport::find(const QString& control) const
{
    // Both sides are trimmed and compared case-insensitively; when a control appears twice, the
    // first result is returned.
    for (const TSendResult& r : results)
        if (r.control.trimmed().compare(control.trimmed(), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

} // namespace raz
