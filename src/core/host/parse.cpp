/*
 * Converts between records and the host's flat messages, in which '$' separates positions within a
 * section, '^' separates sections and '%' ends the message. Building resolves each layout name to
 * a record field, caching that per layout and field set. It then writes each non-empty entry,
 * preceded by just enough '^' and '$' to reach the entry's section and position. Parsing walks the
 * reply one separator at a time and hands each field's text to the entry at that section and
 * position. Split fields span several entries and share one Split each. NameValueList input goes
 * through ListRecord, and problems collect in m_errors.
 */
#include "host/parse.h"

#include "app/clock.h"
#include "app/comma_text.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/encrypted_columns.h"
#include "host/field_value.h"
#include "host/name_value_list.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <climits>

namespace raz {

namespace {

using FieldType = ParseRecord::FieldType;

bool isLeaseNames(const QString& name)
{
    // Letter by letter without case: QString's compare without case goes
    // through full Unicode folding.
    static constexpr char16_t kLeaseNames[] = u"leasenames";
    // n is 10, the array's length minus its terminating zero.
    constexpr qsizetype n = sizeof(kLeaseNames) / sizeof(char16_t) - 1;
    if (name.size() != n)
        return false;
    const QChar* p = name.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        // Only A–Z are lowered, by setting bit 0x20, so 'L' (0x4C) becomes 'l' (0x6C); every other
        // character must already match exactly.
        if ((c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c) != kLeaseNames[i])
            return false;
    }
    return true;
}

// A list seen as a record of text fields: every name is present, absent ones
// are empty, and storing an empty value removes the line.
class ListRecord : public ParseRecord {
public:
    // The const form leaves m_write null, so setValue does nothing; building uses it, while
    // parsing uses the writable form below.
    explicit ListRecord(const NameValueList& list) : m_read(&list) {}
    explicit ListRecord(NameValueList& list) : m_read(&list), m_write(&list) {}

    // Every name is a field: the codec asks once per layout name, so a name
    // asked twice just gets a second index for the same line.
    int indexOf(const QString& name) const override
    {
        // m_names only grows, so every index handed out stays valid for the record's lifetime.
        m_names << name;
        return int(m_names.size()) - 1;
    }
    FieldType type(int) const override { return FieldType::Text; }
    QVariant value(int field) const override { return m_read->value(m_names.at(field)); }
    void setValue(int field, const QVariant& value) override
    {
        if (m_write)
            m_write->setValue(m_names.at(field), value.toString());
    }
    QString displayText(int field) const override { return m_read->value(m_names.at(field)); }
    void setDisplayText(int field, const QString& text) override { setValue(field, text); }
    // Always succeeds; a name the list lacks gives a null view, which callers treat as empty text.
    bool textOf(int field, QStringView* text) const override
    {
        const int line = m_read->indexOfName(m_names.at(field));
        *text = line < 0 ? QStringView() : m_read->valueView(line);
        return true;
    }
    bool displayTextOf(int field, QStringView* text) const override { return textOf(field, text); }

private:
    const NameValueList* m_read;
    NameValueList* m_write = nullptr;
    mutable QStringList m_names;
};

// A message value after its kind is decoded, before it meets the field's type.
struct Decoded {
    // The tag tells which of the members below carries the value.
    enum Tag { Null, Text, Flag, Int, Money, Date } tag = Null;
    QString text;
    qint64 number = 0; // Int: the number; Money: ten-thousandths
    bool flag = false;
    QDate date;
};

// A whole decimal number with an optional sign, as the host writes numbers;
// false for anything else and on overflow.
bool wholeNumber(QStringView s, qint64* out)
{
    qsizetype i = 0;
    const bool negative = !s.isEmpty() && s[0] == QLatin1Char('-');
    if (!s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')))
        ++i;
    // Empty text or a lone sign is not a number.
    if (i == s.size())
        return false;
    qint64 n = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // Digits are gathered as a positive value before the sign is applied, so
        // "-9223372036854775808" overflows here and is refused.
        if (__builtin_mul_overflow(n, qint64(10), &n) || __builtin_add_overflow(n, qint64(c - u'0'), &n))
            return false;
    }
    *out = negative ? -n : n;
    return true;
}

// True for empty text; callers check the length first where that matters.
bool isDigits(QStringView s)
{
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Two-digit years fall in the hundred years from fifty years ago.
int fullYear(int twoDigits)
{
    const int base = Clock::today().year() - 50;
    // For example, with today in 2024 the base is 1974: 74 gives 1974, 73 gives 2073 and 99 gives
    // 1999.
    int year = base / 100 * 100 + twoDigits;
    if (year < base)
        year += 100;
    return year;
}

bool toFieldValue(const Decoded& d, FieldType type, QVariant* out, QString* error)
{
    // A blank amount decodes to Null and clears the field: an empty string for text fields, an
    // invalid QVariant otherwise.
    if (d.tag == Decoded::Null) {
        *out = type == FieldType::Text ? QVariant(QString()) : QVariant();
        return true;
    }
    if (d.tag == Decoded::Text)
        return FieldValue::fromText(d.text, type, out, error);
    // A Date tag with an invalid date comes from text that is not 6 or 8 digits; it is stored as
    // empty in text and date fields.
    if (d.tag == Decoded::Date) {
        switch (type) {
        case FieldType::Text:
            *out = FieldValue::text(d.date.isValid() ? QVariant(d.date) : QVariant());
            return true;
        case FieldType::Date:
            *out = d.date.isValid() ? QVariant(d.date) : QVariant();
            return true;
        default:
            *error = QStringLiteral("'%1' is not a valid number").arg(FieldValue::text(d.date));
            return false;
        }
    }
    // Flags and numbers. A count read as an amount must fit the amount's range.
    qint64 money = d.tag == Decoded::Money ? d.number : 0;
    // For example, Int 12 read into a Currency field becomes 120000 ten-thousandths; when the
    // multiplication overflows or passes kMoneyLimit, nothing is stored.
    if (d.tag == Decoded::Int && (type == FieldType::Float || type == FieldType::Currency)
        && (__builtin_mul_overflow(d.number, qint64(10000), &money) || money > FieldValue::kMoneyLimit
            || money < -FieldValue::kMoneyLimit)) {
        *error = QStringLiteral("'%1' is out of range").arg(d.number);
        return false;
    }
    switch (type) {
    case FieldType::Text:
        *out = d.tag == Decoded::Flag    ? QString(d.flag ? QStringLiteral("Y") : QStringLiteral("N"))
               : d.tag == Decoded::Int ? QString::number(d.number)
                                       : FieldValue::moneyText(d.number);
        return true;
    case FieldType::Boolean:
        *out = d.tag == Decoded::Flag ? d.flag : d.number != 0;
        return true;
    case FieldType::Integer:
        *out = d.tag == Decoded::Flag  ? qint64(d.flag ? 1 : 0)
               : d.tag == Decoded::Int ? d.number
                                       : (money >= 0 ? money + 5000 : money - 5000) / 10000;
        return true;
    case FieldType::Float:
    case FieldType::Currency:
        *out = d.tag == Decoded::Flag ? (d.flag ? 1.0 : 0.0) : double(money) / 10000.0;
        return true;
    case FieldType::Date:
        *error = QStringLiteral("'%1' is not a valid date")
                     .arg(d.tag == Decoded::Flag ? QString(d.flag ? QLatin1Char('Y') : QLatin1Char('N'))
                                                 : QString::number(d.number));
        return false;
    }
    return false;
}

// Values compare as the field's type: flags as flags, numbers as numbers
// (empty counting as zero), dates as dates.
bool sameValue(const QVariant& current, const QVariant& next, FieldType type)
{
    QString ignored;
    switch (type) {
    case FieldType::Text:
        return FieldValue::text(current) == FieldValue::text(next);
    case FieldType::Boolean:
        return FieldValue::toBoolean(current) == FieldValue::toBoolean(next);
    case FieldType::Integer: {
        qint64 a = 0;
        qint64 b = 0;
        // A side that does not convert makes the values count as different, so store goes on and
        // writes.
        return FieldValue::toInteger(current, &a, &ignored) && FieldValue::toInteger(next, &b, &ignored) && a == b;
    }
    case FieldType::Float:
    case FieldType::Currency: {
        qint64 a = 0;
        qint64 b = 0;
        return FieldValue::toMoney(current, &a, &ignored) && FieldValue::toMoney(next, &b, &ignored) && a == b;
    }
    case FieldType::Date: {
        QDate a;
        QDate b;
        return FieldValue::toDate(current, &a, &ignored) && FieldValue::toDate(next, &b, &ignored) && a == b;
    }
    }
    return false;
}

// The common pairings (amounts in money fields, dates in date fields, counts
// in integer fields) compared without building the new value; false means
// "not known to be equal", and the full conversion decides.
bool unchanged(const QVariant& current, const Decoded& d, FieldType type)
{
    const int stored = FieldValue::typeOf(current);
    if (d.tag == Decoded::Money && (type == FieldType::Currency || type == FieldType::Float)) {
        // An empty stored value equals a zero amount, which keeps the same empty-as-zero rule as
        // sameValue.
        if (stored == QMetaType::UnknownType)
            return d.number == 0;
        if (stored != QMetaType::Double)
            return false;
        // Read straight from the variant's storage, whose type was checked just above. For
        // example, 12.34 scales to 123400 and matches Money 123400; the range test keeps llround
        // within qint64.
        const double scaled = *static_cast<const double*>(current.constData()) * 10000.0;
        return std::isfinite(scaled) && std::fabs(scaled) < double(FieldValue::kMoneyLimit)
            && std::llround(scaled) == d.number;
    }
    if (d.tag == Decoded::Date && type == FieldType::Date) {
        if (stored == QMetaType::UnknownType)
            return !d.date.isValid();
        return stored == QMetaType::QDate && *static_cast<const QDate*>(current.constData()) == d.date;
    }
    if (d.tag == Decoded::Int && type == FieldType::Integer) {
        if (stored == QMetaType::UnknownType)
            return d.number == 0;
        // Only a stored qint64 is compared here; any other integer type falls to the full
        // conversion.
        return stored == QMetaType::LongLong && *static_cast<const qint64*>(current.constData()) == d.number;
    }
    return false;
}

// Only digits and uppercase letters count; lowercase and anything else give -1.
int base36(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    return -1;
}

// Trimmed, without the call when there is nothing to trim (the usual case).
inline QStringView trimView(QStringView v)
{
    // Printable ASCII at both ends is the usual case and needs no trimming.
    const auto plain = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7f; };
    if (v.isEmpty() || (plain(v.front()) && plain(v.back())))
        return v;
    // Reached for non-ASCII or control characters at an end; it trims only when an end is actually
    // whitespace.
    if (!v.front().isSpace() && !v.back().isSpace())
        return v;
    return v.trimmed();
}

// Dates and Julian days by integer arithmetic (the proleptic Gregorian
// calendar, as QDate counts): QDate's own conversions go through its calendar
// machinery, and a message holds many dates.
constexpr qint64 kJulianDayOf1970 = 2440588;

qint64 julianDay(int year, int month, int day)
{
    // Years are counted from March, so the leap day falls last. For 1970-01-01: y=1969, era 4, yoe
    // 369, doy 306, doe 135080, and 4*146097+135080-719468 = 0 days, giving Julian day 2440588.
    const qint64 y = year - (month <= 2 ? 1 : 0);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kJulianDayOf1970;
}

void civilDate(qint64 jd, int* year, int* month, int* day)
{
    // The inverse of julianDay. Julian day 2440588 gives z 719468, era 4, doe 135080, yoe 369, doy
    // 306 and mp 10, hence day 1, month 1, year 1970.
    const qint64 z = jd - kJulianDayOf1970 + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    *day = int(doy - (153 * mp + 2) / 5 + 1);
    *month = int(mp < 10 ? mp + 3 : mp - 9);
    *year = int(yoe + era * 400 + (*month <= 2 ? 1 : 0));
}

// The date of a year and "mmdd"; invalid when there is no such day.
QDate dateOf(int year, QStringView monthDay)
{
    // Assumes four digit characters; every caller has checked them with isDigits or built them
    // from checked digits.
    const auto two = [&](qsizetype at) { return (monthDay[at].unicode() - '0') * 10 + (monthDay[at + 1].unicode() - '0'); };
    const int month = two(0);
    const int day = two(2);
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return QDate();
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // For example, "0229" is valid in 2024 (divisible by 4) and in 2000 (by 400), but not in 1900.
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return QDate();
    return QDate::fromJulianDay(julianDay(year, month, day));
}

// Equal texts; most are a few characters, compared here without a library call.
inline bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // Raw UTF-16 bytes are compared, four characters (eight bytes) per step and then one character
    // at a time; memcpy avoids any alignment requirement.
    const char* p = reinterpret_cast<const char*>(a.data());
    const char* q = reinterpret_cast<const char*>(b.data());
    qsizetype n = a.size() * qsizetype(sizeof(QChar));
    for (; n >= 8; n -= 8, p += 8, q += 8) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, p, 8);
        std::memcpy(&y, q, 8);
        if (x != y)
            return false;
    }
    for (; n > 0; n -= 2, p += 2, q += 2) {
        quint16 x;
        quint16 y;
        std::memcpy(&x, p, 2);
        std::memcpy(&y, q, 2);
        if (x != y)
            return false;
    }
    return true;
}

bool isSeparator(char16_t c)
{
    return c == u'$' || c == u'%' || c == u'^';
}

// The first of the message separators '$', '%' and '^' from p on, or end.
// Every character of a message passes through here on both sides, so eight
// are compared at a time where the processor can.
#if defined(__SSE2__)
// The lanes of eight characters that hold one of the separators.
inline __m128i separatorLanes(__m128i v)
{
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(short(u'$'))),
                                     _mm_cmpeq_epi16(v, _mm_set1_epi16(short(u'%')))),
                        _mm_cmpeq_epi16(v, _mm_set1_epi16(short(u'^'))));
}
#endif

const QChar* findSeparator(const QChar* p, const QChar* end)
{
#if defined(__SSE2__)
    const auto hits = [](const QChar* at) {
        return unsigned(_mm_movemask_epi8(separatorLanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)))));
    };
    // Shorter ranges take the character loop below.
    if (end - p >= 8) {
        for (; end - p >= 8; p += 8) {
            if (const unsigned mask = hits(p))
                return p + (__builtin_ctz(mask) >> 1);
        }
        if (p == end)
            return end;
        // The last characters in one more step that overlaps the ones seen.
        const QChar* last = end - 8;
        // The last eight characters are loaded, overlapping ones already seen, and the mask bits
        // of the overlap are shifted out. With 11 characters, p stops at 8 and last is 3, so the
        // shift drops 2*(8-3)=10 bits and leaves characters 8–10.
        const unsigned mask = hits(last) >> (2 * (p - last));
        return mask ? p + (__builtin_ctz(mask) >> 1) : end;
    }
#endif
    for (; p < end; ++p) {
        if (isSeparator(p->unicode()))
            return p;
    }
    return end;
}

// Copies the text to `to` and tells whether it is free of separators (when
// not, what was copied is garbage beyond the message's length). The text is
// checked in the registers it is copied through: reading the copy back would
// stall on the stores just made.

bool copyWithoutSeparators(QStringView text, QChar* to)
{
    const QChar* from = text.data();
    const qsizetype n = text.size();
#if defined(__SSE2__)
    // Texts shorter than eight characters take the character loop below.
    if (n >= 8) {
        __m128i hits = _mm_setzero_si128();
        const auto step = [&](qsizetype at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), v);
            hits = _mm_or_si128(hits, separatorLanes(v));
        };
        qsizetype i = 0;
        for (; n - i >= 8; i += 8)
            step(i);
        // The last characters in one more step that overlaps the ones copied.
        if (i < n)
            step(n - 8);
        return _mm_movemask_epi8(hits) == 0;
    }
#endif
    bool clean = true;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = from[i].unicode();
        to[i] = QChar(c);
        clean &= !isSeparator(c);
    }
    return clean;
}

bool holdsSeparator(QStringView value, bool rest)
{
    // For a Rest value only '%' is refused.
    if (rest)
        return value.contains(QLatin1Char('%'));
    return findSeparator(value.data(), value.data() + value.size()) != value.data() + value.size();
}

// A number (not negative) in decimal, written at the end of buf.
QStringView writeNumber(qint64 n, char16_t (&buf)[TParse::kDigitBuffer])
{
    // Digits are written backwards from the buffer's end; for example, 305 fills the last three
    // slots with "305". The view points into buf, so it holds only until buf is written again.
    char16_t* const end = buf + TParse::kDigitBuffer;
    char16_t* p = end;
    do {
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    return QStringView(p, end - p);
}

// "yyyymmdd" in buf; empty for an invalid date or a year outside 1 to 9999.
QStringView writeCompactDate(const QDate& date, char16_t (&buf)[TParse::kDigitBuffer])
{
    if (!date.isValid())
        return {};
    int y = 0;
    int m = 0;
    int d = 0;
    civilDate(date.toJulianDay(), &y, &m, &d);
    // Only years that fit four digits are written.
    if (y < 1 || y > 9999)
        return {};
    // For example, 2024-03-05 gives the parts 20, 24, 3 and 5, and the text "20240305".
    const int parts[] = {y / 100, y % 100, m, d};
    for (int i = 0; i < 4; ++i) {
        buf[2 * i] = char16_t(u'0' + parts[i] / 10);
        buf[2 * i + 1] = char16_t(u'0' + parts[i] % 10);
    }
    return QStringView(buf, 8);
}

// "yyyymmdd" in buf for "mm/dd/yyyy" naming a valid date; empty for
// anything else, which FieldValue::parseDate then reads.
QStringView compactFromMdy(QStringView t, char16_t (&buf)[TParse::kDigitBuffer])
{
    // For example, "03/05/2024" becomes "20240305"; "3/5/2024" fails the length test here and is
    // left to parseDate.
    if (t.size() != 10 || t[2] != QLatin1Char('/') || t[5] != QLatin1Char('/'))
        return {};
    const QStringView year = t.mid(6, 4);
    if (!isDigits(t.left(2)) || !isDigits(t.mid(3, 2)) || !isDigits(year))
        return {};
    const int y = (year[0].unicode() - u'0') * 1000 + (year[1].unicode() - u'0') * 100
        + (year[2].unicode() - u'0') * 10 + (year[3].unicode() - u'0');
    char16_t monthDay[4] = {t[0].unicode(), t[1].unicode(), t[3].unicode(), t[4].unicode()};
    if (!dateOf(y, QStringView(monthDay, 4)).isValid())
        return {};
    for (int i = 0; i < 4; ++i) {
        buf[i] = year[i].unicode();
        buf[4 + i] = monthDay[i];
    }
    return QStringView(buf, 8);
}

QString separatorError(bool rest)
{
    return rest ? QStringLiteral("The value holds \"%\", which ends a message")
                : QStringLiteral("The value holds one of the message separators \"$\", \"^\" or \"%\"");
}

} // namespace

// ---- building ---------------------------------------------------------------

QString TParse::buildFromRecord(const ParseRecord& record, int layout)
{
    return build(record, MessageLayout::standard(layout), false);
}

QString TParse::buildFromList(const NameValueList& list, int layout)
{
    return buildFromList(list, MessageLayout::standard(layout));
}

QString TParse::buildFromRecord(const ParseRecord& record, const MessageLayout& layout)
{
    return build(record, layout, false);
}

QString TParse::buildFromList(const NameValueList& list, const MessageLayout& layout)
{
    // Built from a read-only ListRecord; list=true changes only how YesNo entries are written.
    const ListRecord record(list);
    return build(record, layout, true);
}

// Every build and parse starts here. The split count is zeroed and each split field's slot is set
// to -1, so a split from an earlier message is never picked up. m_errors then holds only the
// current message's problems.
void TParse::reset(const MessageLayout& layout)
{
    m_separator = layout.splitSeparator();
    m_splitCount = 0;
    m_splitSlots.assign(size_t(layout.splitFieldCount()), -1);
    m_errors.clear();
}

const TParse::Resolution& TParse::resolve(const ParseRecord& record, const MessageLayout& layout)
{
    const quint64 fieldSetId = record.fieldSetId();
    // A record with fieldSetId 0 is not cached. It is resolved afresh each time into m_unresolved,
    // which the next such call overwrites.
    if (fieldSetId != 0) {
        for (const Resolution& r : std::as_const(m_resolutions)) {
            if (r.layoutId == layout.id() && r.fieldSetId == fieldSetId)
                return r;
        }
    }
    // Names the record lacks keep field -1 and type Text.
    Resolution r{layout.id(), fieldSetId, QList<int>(layout.nameCount(), -1),
                 QList<FieldType>(layout.nameCount(), FieldType::Text)};
    for (const LayoutEntry& e : layout.entries()) {
        if (e.placeholder)
            continue;
        for (int k = 0; k < e.names.size(); ++k) {
            const int field = record.indexOf(e.names[k]);
            r.fields[e.nameOffset + k] = field;
            if (field >= 0)
                r.types[e.nameOffset + k] = record.type(field);
        }
    }
    if (fieldSetId == 0) {
        m_unresolved = std::move(r);
        return m_unresolved;
    }
    // At most eight resolutions are kept, the oldest dropped first. The reference returned points
    // into m_resolutions and is meant for use before the next resolve.
    constexpr int kKept = 8;
    if (m_resolutions.size() >= kKept)
        m_resolutions.removeFirst();
    m_resolutions.append(std::move(r));
    return m_resolutions.last();
}

QString TParse::build(const ParseRecord& record, const MessageLayout& layout, bool list)
{
    reset(layout);
    const QList<int>& fields = resolve(record, layout).fields;
    // Written through a pointer: a message is hundreds of small pieces.
    QString out(2048, Qt::Uninitialized);
    QChar* base = out.data();
    qsizetype length = 0;
    const auto room = [&](qsizetype more) {
        if (length + more > out.size()) {
            out.resize(qMax(out.size() * 2, length + more));
            base = out.data();
        }
    };
    QVariant holder;
    QString scratch;
    // Separators are written only in front of a value, so a section never ends
    // in "$" and the message never ends in "^".
    int section = 1;
    int position = 1;
    for (const LayoutEntry& entry : layout.entries()) {
        QStringView value;
        const int field = fields[entry.nameOffset];
        // Most entries are text the record holds as text: no conversion, no
        // copy; the separators are looked for while the text is copied.
        const bool plain = entry.plainText && field >= 0 && record.textOf(field, &value);
        if (plain) {
            value = trimView(value);
        } else if (entry.kind == FieldKind::Split && !entry.placeholder) {
            value = splitPiece(record, entry, field);
        } else {
            value = entryValue(record, entry, fields, list, holder, scratch);
        }
        if (value.isEmpty())
            continue;
        // The separators needed since the last value written. If the last value was at section 1,
        // position 3, an entry at 1/5 needs "$$". An entry at 2/2 needs "^$", because a new
        // section starts at position 1. The first entry at 1/1 needs none.
        const int carets = entry.section - section;
        const int dollars = carets > 0 ? entry.position - 1 : entry.position - position;
        room(carets + dollars + value.size());
        // A plain value is copied straight to its final place, behind the separators still to be
        // written. If the copy holds a separator, length stays unchanged, so the next value
        // overwrites it.
        QChar* const at = base + length + carets + dollars;
        if (plain) {
            if (!copyWithoutSeparators(value, at)) {
                conversionError(entry.name, value, separatorError(false));
                continue;
            }
        }
        // Mostly one "$" and no "^".
        for (int k = 0; k < carets; ++k)
            base[length++] = QLatin1Char('^');
        if (dollars == 1) {
            base[length++] = QLatin1Char('$');
        } else {
            for (int k = 0; k < dollars; ++k)
                base[length++] = QLatin1Char('$');
        }
        if (plain) {
            // copied above
        } else if (entry.kind == FieldKind::Split) {
            // The blanks of a split value travel as the separator.
            QChar* to = base + length;
            // The layout's split separator is written in place of blanks; parse turns it back into
            // blanks.
            for (QChar c : value)
                *to++ = c == QLatin1Char(' ') ? m_separator : c;
        } else {
            // Checked already where it needs to be; short, so no library call.
            copyWithoutSeparators(value, base + length);
        }
        length += value.size();
        section = entry.section;
        position = entry.position;
    }
    room(1);
    // The '%' is always written, even for an empty record.
    base[length++] = QLatin1Char('%');
    out.truncate(length);
    // An overlong message is still returned; only the problem is recorded.
    if (out.size() > kMaxMessageLength)
        report(QStringLiteral("The message is %1 characters long; the host takes at most %2")
                   .arg(out.size())
                   .arg(kMaxMessageLength));
    return out;
}

// The entry's text; it stays valid while holder and scratch are not reused.
QStringView TParse::entryValue(const ParseRecord& record, const LayoutEntry& entry, const QList<int>& fields,
                               bool list, QVariant& holder, QString& scratch)
{
    if (entry.placeholder)
        return {};
    if (entry.names.size() == 1)
        return fieldValue(record, fields[entry.nameOffset], entry.name, entry.kind, list, holder, scratch);
    // Several names are joined with blanks, each converted with its own holder and scratch because
    // the views returned point into them. For example, "JOHN", "" and "DOE" join to "JOHN  DOE".
    QStringList values;
    for (int k = 0; k < entry.names.size(); ++k) {
        QVariant partHolder;
        QString partScratch;
        values << fieldValue(record, fields[entry.nameOffset + k], entry.names[k], entry.kind, list, partHolder,
                             partScratch)
                      .toString();
    }
    scratch = values.join(QLatin1Char(' ')).trimmed();
    return scratch;
}

const QVariant& TParse::valueOf(const ParseRecord& record, int field, QVariant& holder)
{
    // valueRef avoids a copy when the record can hand out its stored variant; otherwise the value
    // lives in holder and is valid as long as holder is.
    if (const QVariant* stored = record.valueRef(field))
        return *stored;
    holder = record.value(field);
    return holder;
}

QStringView TParse::fieldValue(const ParseRecord& record, int field, const QString& name, FieldKind kind, bool list,
                               QVariant& holder, QString& scratch)
{
    if (field < 0) {
        // A name the record lacks is reported and leaves its place in the message empty.
        report(QStringLiteral("Field <%1> is not found").arg(name));
        return {};
    }
    QString error;
    const QVariant* current = &holder;
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Msg:
    case FieldKind::Split:
    case FieldKind::Rest:
    case FieldKind::Disp: {
        QStringView text;
        if (kind == FieldKind::Disp) {
            if (!record.displayTextOf(field, &text)) {
                scratch = record.displayText(field);
                text = scratch;
            }
        } else if (!record.textOf(field, &text)) {
            scratch = FieldValue::text(valueOf(record, field, holder));
            text = scratch;
        }
        const bool rest = kind == FieldKind::Rest;
        // Rest text goes out untrimmed.
        if (!rest)
            text = trimView(text);
        if (holdsSeparator(text, rest)) {
            conversionError(name, text, separatorError(rest));
            return {};
        }
        return text;
    }
    case FieldKind::YesNo:
        current = &valueOf(record, field, holder);
        // A list leaves out what it does not hold, flags included.
        if (m_documentSubmission || (list && FieldValue::text(*current).trimmed().isEmpty()))
            return {};
        return FieldValue::toBoolean(*current) ? QStringView(u"Y") : QStringView(u"N");
    case FieldKind::Date: {
        current = &valueOf(record, field, holder);
        QDate date;
        if (!FieldValue::toDate(*current, &date, &error))
            break;
        return writeCompactDate(date, m_digits);
    }
    case FieldKind::Int: {
        current = &valueOf(record, field, holder);
        qint64 n = 0;
        if (!FieldValue::toInteger(*current, &n, &error))
            break;
        if (m_documentSubmission && isLeaseNames(name)) {
            static const char16_t* const letters[] = {u"I", u"S", u"P", u"U"};
            // For example, 2 gives "P"; values outside 0–3 write nothing.
            return n >= 0 && n <= 3 ? QStringView(letters[n]) : QStringView();
        }
        // Zero and negative counts are left out of the message.
        if (n < 1)
            return {};
        return writeNumber(n, m_digits);
    }
    case FieldKind::Cents:
    case FieldKind::Whole: {
        current = &valueOf(record, field, holder);
        qint64 money = 0;
        if (!FieldValue::toMoney(*current, &money, &error))
            break;
        const qint64 unit = kind == FieldKind::Cents ? 100 : 10000;
        // Zero and negative amounts are left out of the message.
        if (money <= 0)
            return {};
        // Rounded half up: with Cents, 123450 ten-thousandths (12.345) gives (123450+50)/100 =
        // 1235; with Whole the unit is 10000.
        return writeNumber((money + unit / 2) / unit, m_digits);
    }
    case FieldKind::Mdy: {
        QStringView shown;
        // Mdy reads the field as it is shown, not its stored value.
        if (!record.displayTextOf(field, &shown)) {
            scratch = record.displayText(field);
            shown = scratch;
        }
        shown = trimView(shown);
        if (shown.isEmpty())
            return {};
        if (const QStringView compact = compactFromMdy(shown, m_digits); !compact.isEmpty())
            return compact;
        scratch = shown.toString();
        const QDate date = FieldValue::parseDate(scratch);
        if (date.isValid())
            return writeCompactDate(date, m_digits);
        conversionError(name, scratch, QStringLiteral("'%1' is not a valid date").arg(scratch));
        return {};
    }
    }
    // Reached by break when a Date, Int or amount conversion fails; error was set by FieldValue,
    // and current points at the value that failed.
    conversionError(name, FieldValue::text(*current), error);
    return {};
}

TParse::Split& TParse::splitFor(const LayoutEntry& entry, int field)
{
    // A reply may leave a run's first entries empty, and a field whose runs
    // are apart goes on where its last run ended: one split per split field.
    int& slot = m_splitSlots[size_t(entry.splitField)];
    // A split field keeps one Split across all its entries, even when its runs are apart or its
    // first entries are empty.
    if (slot >= 0)
        return m_splits[slot];
    // m_splits is reused from message to message; only the first m_splitCount entries are live.
    if (m_splitCount == m_splits.size())
        m_splits.append(Split());
    slot = int(m_splitCount);
    Split& split = m_splits[m_splitCount++];
    // A pointer into the layout entry, so the layout must outlive the parse that later stores this
    // split.
    split.name = &entry.name;
    split.field = field;
    if (!split.text.isEmpty())
        split.text.resize(0); // keeps the buffer
    split.source = QStringView();
    split.used = 0;
    return split;
}

// A view of the next piece of the split value; its blanks are not replaced yet.
QStringView TParse::splitPiece(const ParseRecord& record, const LayoutEntry& entry, int field)
{
    const qsizetype before = m_splitCount;
    Split& split = splitFor(entry, field);
    // Only a split's first entry reads and checks the field; later entries go on cutting from
    // split.source. After a failed check the source stays empty, so every piece is empty.
    if (m_splitCount > before) {
        if (field < 0) {
            report(QStringLiteral("Field <%1> is not found").arg(entry.name));
        } else {
            QStringView source;
            if (!record.textOf(field, &source)) {
                split.text = FieldValue::text(record.value(field));
                source = split.text;
            }
            source = trimView(source);
            if (holdsSeparator(source, false))
                conversionError(entry.name, source, separatorError(false));
            else
                split.source = source;
        }
    }
    const qsizetype left = split.source.size() - split.used;
    // For example, a source "ABCDEFG" cut by widths 3, 3 and 3 gives "ABC", "DEF" and "G"; width 0
    // takes all that is left.
    const qsizetype take = entry.width > 0 ? qMin<qsizetype>(entry.width, left) : left;
    const QStringView piece = split.source.mid(split.used, take);
    split.used += take;
    // On the split's last entry, text still left over is an error; it is then marked as used.
    if (entry.splitEnd && split.used < split.source.size()) {
        conversionError(entry.name, split.source,
                        QStringLiteral("The value is longer than the %1 characters the message holds for it")
                            .arg(entry.splitWidth));
        split.used = split.source.size();
    }
    return piece;
}

// ---- parsing ----------------------------------------------------------------

void TParse::parseIntoRecord(ParseRecord& record, const QString& reply, int layout)
{
    parse(record, reply, MessageLayout::standard(layout), false);
}

void TParse::parseIntoList(NameValueList& list, const QString& reply, int layout)
{
    parseIntoList(list, reply, MessageLayout::standard(layout));
}

void TParse::parseIntoRecord(ParseRecord& record, const QString& reply, const MessageLayout& layout)
{
    parse(record, reply, layout, false);
}

void TParse::parseIntoList(NameValueList& list, const QString& reply, const MessageLayout& layout)
{
    ListRecord record(list);
    parse(record, reply, layout, true);
}

void TParse::parse(ParseRecord& record, const QString& reply, const MessageLayout& layout, bool list)
{
    reset(layout);
    const Resolution& resolution = resolve(record, layout);
    const QList<LayoutEntry>& entries = layout.entries();
    int section = 1;
    int position = 1;
    // In a free-text section '$' is field text, not a separator.
    bool freeText = layout.isFreeTextSection(section);
    const QChar* const text = reply.constData();
    const QChar* const stop = text + reply.size();
    const QChar* start = text;

    const auto endField = [&](const QChar* end) {
        if (end <= start)
            return; // an empty field leaves the stored value alone
        // A position the layout does not list gives -1, and its text is ignored.
        const int index = layout.entryIndex(section, position);
        if (index >= 0) {
            const LayoutEntry& entry = entries[index];
            const int field = resolution.fields[entry.nameOffset];
            const QStringView raw(start, end - start);
            if (entry.kind == FieldKind::Text && entry.plainText && field >= 0) {
                const FieldType type = resolution.types[entry.nameOffset];
                const QStringView value = trimView(raw);
                // A reply mostly repeats what the record holds.
                QStringView stored;
                // For text fields whose stored text is equal, nothing is written.
                if (type == FieldType::Text && record.textOf(field, &stored) && sameText(stored, value))
                    return;
                storeText(record, field, type, entry.name, value);
            } else {
                apply(record, entry, resolution, raw, list);
            }
        }
    };

    bool terminated = false;
    for (const QChar* p = text;; ++p) {
        // Most characters are field text: skip to the next separator at once.
        p = findSeparator(p, stop);
        if (p == stop)
            break;
        const char16_t c = p->unicode();
        if (c == u'%') {
            endField(p);
            terminated = true;
            break;
        }
        // When parsing into a list, '^' inside a free-text section is text as well, so such a
        // section runs on to '%'.
        if (c == u'^' && !(list && freeText)) {
            endField(p);
            // Section and position stop growing at their limits, so stray separators cannot
            // overflow them.
            if (section <= MessageLayout::kMaxSection)
                ++section;
            position = 1;
            freeText = layout.isFreeTextSection(section);
            start = p + 1;
        } else if (c == u'$' && !freeText) {
            endField(p);
            if (position < INT_MAX)
                ++position;
            start = p + 1;
        }
    }
    // An empty reply is neither read nor reported.
    if (!terminated && !reply.isEmpty()) {
        // A cut reply keeps what it has: its last field counts as ended.
        endField(stop);
        report(QStringLiteral("The host reply is not terminated by \"%\"; it was read up to its end"));
    }

    // Splits are stored only after the whole reply is read, once all their pieces are gathered;
    // the split separator is turned back into blanks first.
    for (qsizetype i = 0; i < m_splitCount; ++i) {
        Split& split = m_splits[i];
        if (split.field < 0)
            continue;
        if (m_separator != QLatin1Char(' ') && split.text.contains(m_separator)) {
            for (QChar& c : split.text) {
                if (c == m_separator)
                    c = QLatin1Char(' ');
            }
        }
        storeText(record, split.field, record.type(split.field), *split.name, split.text);
    }
    // Zeroed so that the splits just stored count as done.
    m_splitCount = 0;
}

void TParse::apply(ParseRecord& record, const LayoutEntry& entry, const Resolution& resolution, QStringView raw,
                   bool list)
{
    if (entry.placeholder)
        return;
    const QList<int>& fields = resolution.fields;
    if (entry.kind == FieldKind::Rest) {
        const int field = fields[entry.nameOffset];
        // Rest gets the raw text with its blanks kept.
        if (field >= 0)
            storeText(record, field, resolution.types[entry.nameOffset], entry.name, raw);
        return;
    }
    const QStringView text = trimView(raw);
    if (entry.kind == FieldKind::Split) {
        const qsizetype before = m_splitCount;
        Split& split = splitFor(entry, fields[entry.nameOffset]);
        // Space is reserved once, on the split's first piece.
        if (m_splitCount > before && entry.splitWidth > 0)
            split.text.reserve(entry.splitWidth);
        split.text += text;
        return;
    }
    if (entry.names.size() == 1) {
        applyValue(record, fields[entry.nameOffset], resolution.types[entry.nameOffset], entry.name, entry.kind,
                   text, list);
        return;
    }
    // Part k goes to name k. An empty or missing part clears its field, but only when the field
    // holds text now.
    const QStringList parts = parseCommaText(text.toString());
    for (int k = 0; k < entry.names.size(); ++k) {
        const int field = fields[entry.nameOffset + k];
        const QString part = k < parts.size() ? parts[k] : QString();
        if (!part.isEmpty())
            applyValue(record, field, resolution.types[entry.nameOffset + k], entry.names[k], entry.kind, part, list);
        else if (field >= 0 && !FieldValue::text(record.value(field)).isEmpty())
            store(record, field, entry.names[k], QVariant(), QString()); // missing parts clear their field
    }
}

void TParse::applyValue(ParseRecord& record, int field, FieldType type, const QString& name, FieldKind kind,
                        QStringView text, bool list)
{
    if (field < 0)
        return; // the record does not carry this field
    Decoded d;
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Split:
    case FieldKind::Rest:
        storeText(record, field, type, name, text);
        return;
    case FieldKind::Msg:
        // Only list replies have their "=" codes decoded.
        if (list)
            storeText(record, field, type, name, decodeMessageText(text));
        else
            storeText(record, field, type, name, text);
        return;
    case FieldKind::Disp:
        storeDisplayText(record, field, name, text, text);
        return;
    case FieldKind::Mdy: {
        char16_t digits[10];
        QStringView shown;
        if (!text.isEmpty()) {
            qint64 year = 0;
            // Only eight digits forming a real "yyyymmdd" date are accepted.
            const QDate date = text.size() == 8 && isDigits(text) && wholeNumber(text.left(4), &year)
                ? dateOf(int(year), text.mid(4))
                : QDate();
            if (!date.isValid()) {
                conversionError(name, text, QStringLiteral("'%1' is not a valid date").arg(text));
                return;
            }
            // "mm/dd/yyyy" of the digits that make a valid date.
            static constexpr int kFrom[10] = {4, 5, -1, 6, 7, -1, 0, 1, 2, 3};
            for (int i = 0; i < 10; ++i)
                digits[i] = kFrom[i] < 0 ? u'/' : text[kFrom[i]].unicode();
            shown = QStringView(digits, 10);
        }
        // Empty text stores empty display text, which clears the shown date.
        storeDisplayText(record, field, name, shown, text);
        return;
    }
    case FieldKind::YesNo:
        d.tag = Decoded::Flag;
        // Only an exact "Y" is true; anything else, empty included, is false.
        d.flag = text == u"Y";
        break;
    case FieldKind::Date:
        d.tag = Decoded::Date;
        if ((text.size() == 8 || text.size() == 6) && isDigits(text)) {
            int head = 0;
            for (qsizetype i = 0; i < text.size() - 4; ++i)
                head = head * 10 + (text[i].unicode() - u'0');
            // Six digits are "yymmdd", and fullYear chooses the century; eight digits are
            // "yyyymmdd".
            const int year = text.size() == 8 ? head : fullYear(head);
            d.date = dateOf(year, text.right(4));
            if (!d.date.isValid()) {
                conversionError(name, text, QStringLiteral("'%1' is not a valid date").arg(text));
                return;
            }
        }
        break; // anything else is no date
    case FieldKind::Int: {
        d.tag = Decoded::Int;
        // Text that is not a whole number reads as 0.
        if (!wholeNumber(text, &d.number))
            d.number = 0;
        if (text.size() == 1 && isLeaseNames(name)) {
            const char16_t c = text[0].unicode();
            if (c == u'S')
                d.number = 1;
            else if (c == u'U')
                d.number = 3;
            else if (m_documentSubmission && c == u'P')
                d.number = 2;
            else if (m_documentSubmission && c == u'I')
                d.number = 0;
        }
        break;
    }
    case FieldKind::Cents:
    case FieldKind::Whole: {
        if (text.isEmpty())
            break; // blanks clear the amount
        qint64 n = 0;
        const qint64 unit = kind == FieldKind::Cents ? 100 : 10000;
        if (!wholeNumber(text, &n)) {
            conversionError(name, text, QStringLiteral("'%1' is not a valid integer value").arg(text));
            return;
        }
        // Checked before multiplying. For example, with Cents, n may be at most kMoneyLimit/100,
        // so n*100 can neither overflow nor pass the limit.
        if (n > FieldValue::kMoneyLimit / unit || n < -FieldValue::kMoneyLimit / unit) {
            conversionError(name, text, QStringLiteral("'%1' is out of range").arg(text));
            return;
        }
        d.tag = Decoded::Money;
        d.number = n * unit;
        break;
    }
    }
    QVariant holder;
    // When the stored value already matches, both the conversion and the write are skipped.
    if (unchanged(valueOf(record, field, holder), d, type))
        return;
    QVariant value;
    QString error;
    if (!toFieldValue(d, type, &value, &error)) {
        conversionError(name, text, error);
        return;
    }
    store(record, field, name, value, text);
}

// Text for a field: compared and stored as it is in a text field, converted to
// the field's type otherwise.
void TParse::storeText(ParseRecord& record, int field, FieldType type, const QString& name, QStringView text)
{
    // A field of another type is converted from the text and compared as that type by store.
    if (type != FieldType::Text) {
        QVariant value;
        QString error;
        const QString t = text.toString();
        if (FieldValue::fromText(t, type, &value, &error))
            store(record, field, name, value, t);
        else
            conversionError(name, t, error);
        return;
    }
    QStringView stored;
    if (record.textOf(field, &stored) ? sameText(stored, text) : FieldValue::text(record.value(field)) == text)
        return;
    try {
        // setValue may throw RazError; it becomes a conversion problem so the rest of the reply is
        // still read.
        record.setValue(field, text.toString());
    } catch (const RazError& e) {
        conversionError(name, text, e.text());
    }
}

void TParse::store(ParseRecord& record, int field, const QString& name, const QVariant& value, QStringView text)
{
    try {
        // Compared as the record's own field type, so for example 1.50 and 1.5 in a Currency field
        // count as equal and are not written.
        if (!sameValue(record.value(field), value, record.type(field)))
            record.setValue(field, value);
    } catch (const RazError& e) {
        conversionError(name, text, e.text());
    }
}

void TParse::storeDisplayText(ParseRecord& record, int field, const QString& name, QStringView displayText,
                              QStringView text)
{
    try {
        QStringView shown;
        if (record.displayTextOf(field, &shown) ? sameText(shown, displayText) : record.displayText(field) == displayText)
            return;
        record.setDisplayText(field, displayText.toString());
    } catch (const RazError& e) {
        conversionError(name, text, e.text());
    }
}

QString TParse::decodeMessageText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // '=' and the two characters after it stand for the character high*16+low, when both are
        // from 0–9 and A–Z. For example, "=41" gives 4*16+1 = 65, 'A'. A code of 0, and any '='
        // without two valid characters, is kept as it stands.
        if (text[i] == QLatin1Char('=') && i + 2 < text.size()) {
            const int high = base36(text[i + 1]);
            const int low = base36(text[i + 2]);
            const int code = high * 16 + low;
            if (high >= 0 && low >= 0 && code > 0) {
                out += QChar(char16_t(code));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// ---- problems ---------------------------------------------------------------

void TParse::conversionError(const QString& name, QStringView text, const QString& error)
{
    if (encryptedcolumns::isEncrypted(name)) {
        // The value of an encrypted column stays out of the text, and out of the reason that quotes it.
        QString reason = error;
        // Empty text is not replaced, since an empty pattern would match between every pair of
        // characters.
        if (!text.isEmpty())
            reason.replace(text.toString(), QStringLiteral("****"));
        report(QStringLiteral("FieldName:") + name + QStringLiteral("; FieldText:****\n") + reason);
        return;
    }
    report(QStringLiteral("FieldName:") + name + QStringLiteral("; FieldText:") + text.toString() + QLatin1Char('\n') + error);
}

void TParse::report(const QString& text)
{
    // Every problem is kept in m_errors; it is shown to the user only when m_showProblems is set.
    m_errors << text;
    if (m_showProblems)
        Prompt::current().error(text);
}

} // namespace raz
