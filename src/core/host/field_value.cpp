/*
 * Converts field values between QVariant, message text and the fixed-point money form, whose unit
 * is one ten-thousandth. The text side writes dates as mm/dd/yyyy and booleans as Y/N, and trims
 * trailing zeros from numbers. parseDate reads m/d/yyyy, yyyy-mm-dd and yyyymmdd. The to… readers
 * accept loosely typed values and report an invalid value through *error with a false result.
 * Float and money values pass through doubleToMoney, which rejects non-finite results and
 * magnitudes beyond kMoneyLimit.
 */
#include "host/field_value.h"

#include <QLocale>
#include <cmath>

namespace raz {

namespace {

QString invalidInteger(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString invalidFloat(const QString& text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

QString invalidDate(const QString& text)
{
    return QStringLiteral("'%1' is not a valid date").arg(text);
}

QString invalidBoolean(const QString& text)
{
    return QStringLiteral("'%1' is not a valid boolean value").arg(text);
}

// The text of the value goes into the error only when there is one.
template <typename Text>
bool doubleToMoney(double d, qint64* out, const Text& text, QString* error)
{
    // Example: 12.3456 scales to 123456. The range test is on the scaled value, so the limit is in
    // ten-thousandths.
    const double scaled = d * 10000.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= double(FieldValue::kMoneyLimit)) {
        *error = QStringLiteral("'%1' is out of range").arg(text());
        return false;
    }
    *out = std::llround(scaled);
    return true;
}

} // namespace

// Dates are written digit by digit: messages carry many of them, and
// QDate::toString goes through the locale machinery.
void FieldValue::formatDate(const QDate& date, const char* pattern, QString* out)
{
    int y = 0;
    int m = 0;
    int d = 0;
    date.getDate(&y, &m, &d);
    // An invalid date, or a year outside 1..9999 that would not fit four digits, gives an empty
    // text.
    if (!date.isValid() || y < 1 || y > 9999) {
        out->clear();
        return;
    }
    const qsizetype n = qsizetype(qstrlen(pattern));
    out->resize(n);
    QChar* p = out->data();
    // Each letter run takes the next digit of its number, most significant first.
    const char yDigits[4] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
    const char mDigits[2] = {char('0' + m / 10), char('0' + m % 10)};
    const char dDigits[2] = {char('0' + d / 10), char('0' + d % 10)};
    int yi = 0;
    int mi = 0;
    int di = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char c = pattern[i];
        switch (c) {
        case 'y': c = yDigits[yi++ & 3]; break;
        case 'm': c = mDigits[mi++ & 1]; break;
        case 'd': c = dDigits[di++ & 1]; break;
        default: break;
        }
        // Any character other than y, m or d is copied as written, such as the slashes.
        p[i] = QLatin1Char(c);
    }
}

QString FieldValue::dateText(const QDate& date)
{
    QString s;
    formatDate(date, "mm/dd/yyyy", &s);
    return s;
}

QString FieldValue::compactDateText(const QDate& date)
{
    QString s;
    formatDate(date, "yyyymmdd", &s);
    return s;
}

QString FieldValue::moneyText(qint64 v)
{
    const bool negative = v < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(v) : quint64(v);
    // Rounds ten-thousandths to cents, half up on the magnitude. Example: 12345 gives cents 123,
    // and so "1.23".
    const quint64 cents = (magnitude + 50) / 100;
    QString s = QString::number(cents / 100) + QLatin1Char('.');
    const quint64 frac = cents % 100;
    if (frac < 10)
        s += QLatin1Char('0');
    s += QString::number(frac);
    // A minus is added only when the rounded cents are non-zero. Example: -49 rounds to 0 cents
    // and gives "0.00", not "-0.00".
    return negative && cents != 0 ? QLatin1Char('-') + s : s;
}

QString FieldValue::text(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QDateTime:
        return dateText(value.toDateTime().date());
    case QMetaType::Double:
    case QMetaType::Float: {
        // Example: 1.5 gives "1.5000", then "1.5"; 2.0 gives "2.0000", "2.", then "2". A tiny
        // negative such as -0.00001 ends as "-0" and is returned as "0".
        QString s = QString::number(value.toDouble(), 'f', 4);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    default:
        return value.toString();
    }
}

QDate FieldValue::parseDate(const QString& text)
{
    // Hand-read: the dates of a whole message are parsed on every exchange.
    const QStringView t = QStringView(text).trimmed();
    const auto number = [](QStringView digits, int* out) {
        // Each part is one to four ASCII digits; signs, spaces and anything else fail.
        if (digits.isEmpty() || digits.size() > 4)
            return false;
        int n = 0;
        for (QChar c : digits) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            n = n * 10 + (c.unicode() - '0');
        }
        *out = n;
        return true;
    };
    int year = 0;
    int month = 0;
    int day = 0;
    const qsizetype slash1 = t.indexOf(QLatin1Char('/'));
    if (slash1 >= 0) { // m/d/yyyy, mm/dd/yyyy
        const qsizetype slash2 = t.indexOf(QLatin1Char('/'), slash1 + 1);
        // The first slash must be at index 2 or less, the day at most two digits and the year
        // exactly four digits. Example: "3/7/2024" gives month 3, day 7, year 2024.
        if (slash2 < 0 || slash1 > 2 || slash2 - slash1 > 3 || t.size() - slash2 - 1 != 4
            || !number(t.left(slash1), &month) || !number(t.mid(slash1 + 1, slash2 - slash1 - 1), &day)
            || !number(t.mid(slash2 + 1), &year))
            return QDate();
    } else if (t.size() == 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) { // yyyy-mm-dd
        if (!number(t.left(4), &year) || !number(t.mid(5, 2), &month) || !number(t.mid(8, 2), &day))
            return QDate();
    } else if (t.size() == 8) { // yyyymmdd
        if (!number(t.left(4), &year) || !number(t.mid(4, 2), &month) || !number(t.mid(6, 2), &day))
            return QDate();
    } else {
        return QDate();
    }
    // The parts are only checked as digits above; QDate rejects an impossible date such as month
    // 13, and the result is then invalid.
    return QDate(year, month, day);
}

bool FieldValue::fromText(const QString& text, ParseRecord::FieldType type, QVariant* out, QString* error)
{
    using T = ParseRecord::FieldType;
    // Text is returned untrimmed, exactly as received.
    if (type == T::Text) {
        *out = text;
        return true;
    }
    const QString t = text.trimmed();
    // Blank input is a null value for every non-text kind, not an error.
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    switch (type) {
    case T::Boolean: {
        const QChar c = t[0].toUpper();
        // Only the first character decides: "Yes" is true, "no" is false, and "X" is an error.
        if (c == QLatin1Char('T') || c == QLatin1Char('Y') || c == QLatin1Char('F') || c == QLatin1Char('N')) {
            *out = c == QLatin1Char('T') || c == QLatin1Char('Y');
            return true;
        }
        *error = invalidBoolean(t);
        return false;
    }
    case T::Integer: {
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok) {
            *error = invalidInteger(t);
            return false;
        }
        *out = n;
        return true;
    }
    case T::Float:
    case T::Currency: {
        bool ok = false;
        const double d = QLocale::c().toDouble(t, &ok);
        qint64 money = 0;
        if (!ok) {
            *error = invalidFloat(t);
            return false;
        }
        // The money conversion is only a range check here: the value stored is still the double.
        if (!doubleToMoney(d, &money, [&] { return t; }, error))
            return false;
        *out = d;
        return true;
    }
    case T::Date: {
        const QDate d = parseDate(t);
        if (!d.isValid()) {
            *error = invalidDate(t);
            return false;
        }
        *out = d;
        return true;
    }
    case T::Text:
        break;
    }
    *out = text;
    return true;
}

bool FieldValue::toBoolean(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return false;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        // Only a leading T or Y (any case) is true; blank and everything else are false.
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return false;
        const QChar c = s[0].toUpper();
        return c == QLatin1Char('T') || c == QLatin1Char('Y');
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return false;
    default:
        // Numbers are true when non-zero; a value that does not convert gives 0.0 and so false.
        return value.toDouble() != 0.0;
    }
}

bool FieldValue::toInteger(const QVariant& value, qint64* out, QString* error)
{
    const int type = typeOf(value);
    if (type == QMetaType::LongLong) {
        *out = *static_cast<const qint64*>(value.constData());
        return true;
    }
    switch (type) {
    case QMetaType::UnknownType:
        *out = 0;
        return true;
    case QMetaType::Bool:
        *out = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        qint64 money = 0;
        if (!doubleToMoney(value.toDouble(), &money, [&] { return text(value); }, error))
            return false;
        *out = (money >= 0 ? money + 5000 : money - 5000) / 10000;
        return true;
    }
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        // An empty text counts as 0, the same as a null value.
        if (s.isEmpty()) {
            *out = 0;
            return true;
        }
        bool ok = false;
        *out = s.toLongLong(&ok);
        if (!ok)
            *error = invalidInteger(s);
        return ok;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        *error = invalidInteger(text(value));
        return false;
    default: {
        bool ok = false;
        *out = value.toLongLong(&ok);
        if (!ok)
            *error = invalidInteger(value.toString());
        return ok;
    }
    }
}

bool FieldValue::toMoney(const QVariant& value, qint64* out, QString* error)
{
    const int type = typeOf(value);
    if (type == QMetaType::Double)
        return doubleToMoney(*static_cast<const double*>(value.constData()), out, [&] { return text(value); }, error);
    switch (type) {
    case QMetaType::UnknownType:
        *out = 0;
        return true;
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        if (s.isEmpty()) {
            *out = 0;
            return true;
        }
        bool ok = false;
        const double d = QLocale::c().toDouble(s, &ok);
        if (!ok) {
            *error = invalidFloat(s);
            return false;
        }
        // Texts are read in the C locale, so "1,5" fails and "1.5" gives 15000.
        return doubleToMoney(d, out, [&] { return s; }, error);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        *error = invalidFloat(text(value));
        return false;
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok) {
            *error = invalidFloat(value.toString());
            return false;
        }
        return doubleToMoney(d, out, [&] { return text(value); }, error);
    }
    }
}

bool FieldValue::toDate(const QVariant& value, QDate* out, QString* error)
{
    switch (typeOf(value)) {
    case QMetaType::UnknownType:
        *out = QDate();
        return true;
    case QMetaType::QDate:
        *out = *static_cast<const QDate*>(value.constData());
        return true;
    case QMetaType::QDateTime:
        *out = value.toDateTime().date();
        return true;
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        *out = s.isEmpty() ? QDate() : parseDate(s);
        if (!s.isEmpty() && !out->isValid()) {
            *error = invalidDate(s);
            return false;
        }
        return true;
    }
    default:
        *error = invalidDate(text(value));
        return false;
    }
}

} // namespace raz
