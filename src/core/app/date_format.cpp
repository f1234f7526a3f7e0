/*
 * Keeps the process-wide short date format in both Delphi and Qt notation and formats and parses
 * dates and times with it. setShortDateFormat stores the Delphi pattern together with its Qt
 * translation, so the two getters stay in step. Formatting and parsing read the Qt form. Times use
 * the fixed HH:mm:ss form, with looser forms accepted on parsing.
 */
#include "app/date_format.h"

namespace raz {

namespace {

const QString kDefaultDelphiPattern = QStringLiteral("mm/dd/yyyy");

struct Formats {
    QString delphi = kDefaultDelphiPattern;
    QString qt = QStringLiteral("MM/dd/yyyy");
};

Formats& formats()
{
    // A function-local static that holds the default pattern and its Qt form until
    // setShortDateFormat is first called.
    static Formats f;
    return f;
}

// Length of the run of character c starting at i (case-insensitive).
int runLength(const QString& s, int i, QChar c)
{
    int n = 0;
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

} // namespace

// Copies one run of a letter at a time, capping it at what Qt accepts; e.g. "d/m/yy hh:nn" gives
// "d/M/yy HH:mm". "hh:mm" gives "HH:mm" because afterHour survives the ':' and only the next m run
// clears it.
QString delphiToQtDateFormat(const QString& pattern)
{
    QString out;
    bool afterHour = false; // Delphi reads "m" right after "h" as minutes.
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        // A quoted run becomes one Qt literal with inner single quotes doubled; an unclosed quote
        // takes the rest of the pattern, e.g. "at" h gives 'at' H.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = pattern.indexOf(c, i + 1);
            const QString literal = pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += QLatin1Char('\'') + QString(literal).replace(QLatin1String("'"), QLatin1String("''"))
                + QLatin1Char('\'');
            i = end < 0 ? int(pattern.size()) : end + 1;
            continue;
        }
        const int n = runLength(pattern, i, lc);
        if (lc == QLatin1Char('d')) {
            out += QString(std::min(n, 4), QLatin1Char('d'));
        } else if (lc == QLatin1Char('m')) {
            out += QString(std::min(n, afterHour ? 2 : 4), afterHour ? QLatin1Char('m') : QLatin1Char('M'));
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (lc == QLatin1Char('h')) {
            out += QString(std::min(n, 2), QLatin1Char('H'));
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += QString(std::min(n, 2), QLatin1Char('m'));
        } else if (lc == QLatin1Char('s')) {
            out += QString(std::min(n, 2), QLatin1Char('s'));
        } else if (lc == QLatin1Char('z')) {
            out += n >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
        } else if (c.isLetter()) {
            // Any other letter is literal text in Delphi; quote it for Qt.
            out += QLatin1Char('\'') + QString(n, c) + QLatin1Char('\'');
        } else {
            out += QString(n, c);
        }
        i += n;
    }
    return out;
}

void setShortDateFormat(const QString& delphiPattern)
{
    Formats& f = formats();
    // A blank pattern restores the mm/dd/yyyy default.
    f.delphi = delphiPattern.trimmed().isEmpty() ? kDefaultDelphiPattern : delphiPattern.trimmed();
    f.qt = delphiToQtDateFormat(f.delphi);
}

QString shortDateFormat()
{
    return formats().qt;
}

QString delphiShortDateFormat()
{
    return formats().delphi;
}

QString longTimeFormat()
{
    return QStringLiteral("HH:mm:ss");
}

QString formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(shortDateFormat()) : QString();
}

QString formatTime(const QTime& time)
{
    return time.isValid() ? time.toString(longTimeFormat()) : QString();
}

QString formatDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time());
}

QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    // With a yy pattern, "01/02/25" reads as 1925 in Qt and is moved to 2025, while "99" stays
    // 1999; four-digit patterns are never shifted.
    QDate d = QDate::fromString(t, shortDateFormat());
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    // A two-digit year pattern reads as 19xx in Qt; keep it in this century
    // the way Delphi's two-digit year window does for recent dates.
    if (d.isValid() && !shortDateFormat().contains(QLatin1String("yyyy")) && d.year() < 1950)
        d = d.addYears(100);
    return d;
}

QTime parseTime(const QString& text)
{
    const QString t = text.trimmed();
    // Tries HH:mm:ss, then a one-digit hour, then no seconds; e.g. "7:05" matches only H:mm.
    QTime time = QTime::fromString(t, longTimeFormat());
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm"));
    return time;
}

QDateTime parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    // Only the first blank splits date from time. A date alone means midnight, and an unreadable
    // time makes the whole value invalid. An unreadable date retries the whole text as ISO.
    const int blank = t.indexOf(QLatin1Char(' '));
    const QDate date = parseDate(blank < 0 ? t : t.left(blank));
    if (!date.isValid())
        return QDateTime::fromString(t, Qt::ISODate);
    if (blank < 0)
        return QDateTime(date, QTime(0, 0));
    const QTime time = parseTime(t.mid(blank + 1));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

bool isNoDate(const QDateTime& dateTime)
{
    // Invalid values and dates before 9 April 1900 both count as no date.
    return !dateTime.isValid() || dateTime.date() < QDate(1900, 4, 9);
}

} // namespace raz
