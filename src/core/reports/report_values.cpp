/*
 * Formats report values for display and export and reads dates kept as text. Every formatter
 * checks isEmptyValue first, so null, invalid and blank values give empty text or 0 cents. Amounts
 * are rounded to whole cents with llround before they are formatted, so halves round away from
 * zero. convertToDateTime is the only function here that throws, and only for a format name it
 * does not know.
 */
#include "reports/report_values.h"

#include "app/raz_error.h"

#include <QLocale>
#include <cmath>

namespace raz {

bool isEmptyValue(const QVariant& value)
{
    // Text that is only whitespace counts as empty, so "  " gives 0 cents and an empty money or
    // date text.
    return value.isNull() || !value.isValid() || value.toString().trimmed().isEmpty();
}

qint64 reportCents(const QVariant& value)
{
    if (isEmptyValue(value))
        return 0;
    bool ok = false;
    const double v = value.toString().trimmed().toDouble(&ok);
    // Rounds to whole cents: "-3.456" gives -345.6, which rounds to -346. A text that does not
    // parse, such as "abc", gives 0 rather than raising.
    return ok ? qint64(std::llround(v * 100.0)) : 0;
}

QString reportMoney(const QVariant& value)
{
    if (isEmptyValue(value))
        return QString();
    bool ok = false;
    const double v = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        return value.toString();
    // The US English locale is built once and always groups with commas and uses a dot for
    // decimals, whatever the system locale: 1234.5 becomes "1,234.50".
    static const QLocale c = [] {
        QLocale l(QLocale::English, QLocale::UnitedStates);
        return l;
    }();
    return c.toString(double(std::llround(v * 100.0)) / 100.0, 'f', 2);
}

QString exportAmount(double amount)
{
    return QString::number(double(std::llround(amount * 100.0)) / 100.0, 'f', 2);
}

QString reportDate(const QVariant& value)
{
    if (isEmptyValue(value))
        return QString();
    // Date and date-time values are formatted directly; only other types go through the ISO text
    // parse below.
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("MM/dd/yyyy"));
    const QString text = value.toString();
    // Only the first ten characters are parsed, so an ISO date-time text still gives its date
    // part.
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : text;
}

QString reportRunDateTime(const QDateTime& at)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(at, QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

QDateTime convertToDateTime(const QString& text, const QString& format)
{
    const QString f = format.toUpper();
    const QString t = text.trimmed();
    // A text must have exactly n characters, all digits, or the result is an invalid QDateTime.
    // Digits that form an impossible month or day also give an invalid date-time, because QDate
    // rejects them.
    auto digits = [&t](int n) {
        if (t.size() != n)
            return false;
        for (QChar c : t)
            if (!c.isDigit())
                return false;
        return true;
    };
    if (f == QLatin1String("YYYYMMDD"))
        return digits(8) ? QDateTime(QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt()), QTime(0, 0))
                         : QDateTime();
    if (f == QLatin1String("MMDDYYYY"))
        return digits(8) ? QDateTime(QDate(t.mid(4, 4).toInt(), t.left(2).toInt(), t.mid(2, 2).toInt()), QTime(0, 0))
                         : QDateTime();
    if (f == QLatin1String("MMDDYY")) {
        if (!digits(6))
            return QDateTime();
        // A two-digit year of 49 becomes 2049, and 50 becomes 1950.
        const int yy = t.mid(4, 2).toInt();
        return QDateTime(QDate(yy < 50 ? 2000 + yy : 1900 + yy, t.left(2).toInt(), t.mid(2, 2).toInt()), QTime(0, 0));
    }
    if (f == QLatin1String("TIME")) {
        QTime time;
        // The patterns are tried from the longest to the shortest, and the first one QTime accepts
        // wins.
        for (const char* pattern : {"hh:mm:ss", "hh:mm", "hhmmss", "hhmm"}) {
            time = QTime::fromString(t, QString::fromLatin1(pattern));
            if (time.isValid())
                break;
        }
        return time.isValid() ? QDateTime(QDate(1899, 12, 30), time) : QDateTime();
    }
    throw RazError(QStringLiteral("Unhandled date type, please add to dmhost convertToDateTime"));
}

} // namespace raz
