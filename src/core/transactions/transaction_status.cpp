/*
 * Maps transaction status letters to their descriptions and answers questions about status strings
 * by their first non-blank character. letter() is the shared step: a blank status gives a null
 * QChar.
 */
#include "transactions/transaction_status.h"

#include <QStringList>

namespace raz {

QString TTransactionStatus::incomplete(int failCount)
{
    return QStringLiteral("Incomplete (%1)").arg(failCount);
}

QString TTransactionStatus::description(QChar letter, int failCount)
{
    // The letter is upper-cased here, so "t" describes as completed; an unknown letter gives an
    // empty string.
    switch (letter.toUpper().unicode()) {
    case 'I':
        return incomplete(failCount);
    case 'R':
        return readyToSend();
    case 'T':
        return completed();
    case 'V':
        return reserved();
    case 'X':
        return voided();
    case 'F':
        return failed();
    default:
        return {};
    }
}

QChar TTransactionStatus::letter(const QString& status)
{
    const QString t = status.trimmed();
    return t.isEmpty() ? QChar() : t.at(0);
}

bool TTransactionStatus::isEditable(const QString& status)
{
    const QChar c = letter(status);
    // A blank status counts as editable. Here the letter is not upper-cased, so "i" does not
    // count.
    return c.isNull() || c == QLatin1Char('I') || c == QLatin1Char('R');
}

bool TTransactionStatus::isReimportable(const QString& status)
{
    const QChar c = letter(status);
    if (c.isNull())
        return false;
    // A status is reimportable only when its first character is one of these letters: "E" is, "T"
    // is not.
    static const QStringList reimportable = QStringLiteral("I,J,I,E,P,R").split(QLatin1Char(','));
    return reimportable.contains(QString(c));
}

QString TTransactionStatus::filterCondition(ListFilter filter)
{
    switch (filter) {
    case ListFilter::Incomplete:
        return QStringLiteral("(TransactionStatus = 'I')");
    case ListFilter::Complete:
        // The string comparison counts T, V and X as complete but not F or I.
        return QStringLiteral("(TransactionStatus>='T')");
    case ListFilter::All:
        break;
    }
    // All gives an empty condition, which applies no filter.
    return QString();
}

} // namespace raz
