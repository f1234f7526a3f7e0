/*
 * Builds the next table version from the previous one and today's date.
 */
#include "accounting/acct_version.h"

namespace raz::acct {

qint64 AcctVersion::next(const QVariant& previous, const QDate& today)
{
    const QString text = previous.isNull() ? QString() : previous.toString().trimmed();
    for (QChar c : text)
        if (!c.isDigit())
            return Unreadable;
    if (!today.isValid())
        return Unreadable;
    int sequence = 0;
    // A previous value under ten digits, or none, keeps sequence 0, so the result ends in 01;
    // digits "07" give 08, and 99 wraps to 01.
    if (text.size() >= 10) {
        sequence = text.mid(8, 2).toInt();
        if (sequence == 99)
            sequence = 0;
    }
    return today.toString(QStringLiteral("yyyyMMdd")).toLongLong() * 100 + sequence + 1;
}

} // namespace raz::acct
