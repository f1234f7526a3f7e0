#include "host/parse.h"

#include "app/clock.h"
#include "app/comma_text.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "host/field_value.h"
#include "host/name_value_list.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <climits>

namespace raz {

namespace {

using FieldType = ParseRecord::FieldType;

const QString& leaseNames()
{
    static const QString name = QStringLiteral("LeaseNames");
    return name;
}

// A list seen as a record of text fields: every name is present, absent ones
// are empty, and storing an empty value removes the line.
class ListRecord : public ParseRecord {
public:
    explicit ListRecord(const NameValueList& list) : m_read(&list) {}
    explicit ListRecord(NameValueList& list) : m_read(&list), m_write(&list) {}

    // Every name is a field: the codec asks once per layout name, so a name
    // asked twice just gets a second index for the same line.
    int indexOf(const QString& name) const override
    {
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
    bool textOf(int field, QStringView* text) const override
    {
        const int line = m_read->indexOfName(m_names.at(field));
        *text = line < 0 ? QStringView() : m_read->valueView(line);
        return true;
    }

private:
    const NameValueList* m_read;
    NameValueList* m_write = nullptr;
    mutable QStringList m_names;
};

// A message value after its kind is decoded, before it meets the field's type.
struct Decoded {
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
    if (i == s.size())
        return false;
    qint64 n = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        if (__builtin_mul_overflow(n, qint64(10), &n) || __builtin_add_overflow(n, qint64(c - u'0'), &n))
            return false;
    }
    *out = negative ? -n : n;
    return true;
}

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
    int year = base / 100 * 100 + twoDigits;
    if (year < base)
        year += 100;
    return year;
}

bool toFieldValue(const Decoded& d, FieldType type, QVariant* out, QString* error)
{
    if (d.tag == Decoded::Null) {
        *out = type == FieldType::Text ? QVariant(QString()) : QVariant();
        return true;
    }
    if (d.tag == Decoded::Text)
        return FieldValue::fromText(d.text, type, out, error);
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
    // Flags and numbers.
    const qint64 money = d.tag == Decoded::Money ? d.number : d.tag == Decoded::Int ? d.number * 10000 : 0;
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
    const int stored = current.typeId();
    if (d.tag == Decoded::Money && (type == FieldType::Currency || type == FieldType::Float)) {
        if (stored == QMetaType::UnknownType)
            return d.number == 0;
        if (stored != QMetaType::Double)
            return false;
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
        return stored == QMetaType::LongLong && *static_cast<const qint64*>(current.constData()) == d.number;
    }
    return false;
}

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
QStringView trimView(QStringView v)
{
    if (v.isEmpty() || (!v.front().isSpace() && !v.back().isSpace()))
        return v;
    return v.trimmed();
}

// The date of a year and "mmdd"; invalid when there is no such day.
QDate dateOf(int year, QStringView monthDay)
{
    const auto two = [&](qsizetype at) { return (monthDay[at].unicode() - '0') * 10 + (monthDay[at + 1].unicode() - '0'); };
    return QDate(year, two(0), two(2));
}

bool holdsSeparator(QStringView value, bool rest)
{
    if (rest)
        return value.contains(QLatin1Char('%'));
    // One test a character: '$', '%' and '^' are bits of a mask over the 64
    // codes from '$' on.
    constexpr quint64 mask = 1 | (quint64(1) << (u'%' - u'$')) | (quint64(1) << (u'^' - u'$'));
    for (QChar c : value) {
        const unsigned d = unsigned(c.unicode()) - u'$';
        if (d < 64 && ((mask >> d) & 1))
            return true;
    }
    return false;
}

// A positive number in decimal, reusing out's buffer.
void writeNumber(qint64 n, QString* out)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    out->resize(count);
    QChar* p = out->data();
    for (int i = 0; i < count; ++i)
        p[i] = QLatin1Char(digits[count - 1 - i]);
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
    const ListRecord record(list);
    return build(record, layout, true);
}

void TParse::reset(const MessageLayout& layout)
{
    m_separator = layout.splitSeparator();
    m_splits.clear();
    m_errors.clear();
}

const QList<int>& TParse::resolve(const ParseRecord& record, const MessageLayout& layout)
{
    const quint64 fieldSetId = record.fieldSetId();
    if (fieldSetId != 0) {
        for (const Resolution& r : std::as_const(m_resolutions)) {
            if (r.layoutId == layout.id() && r.fieldSetId == fieldSetId)
                return r.fields;
        }
    }
    QList<int> fields(layout.nameCount(), -1);
    for (const LayoutEntry& e : layout.entries()) {
        if (e.placeholder)
            continue;
        for (int k = 0; k < e.names.size(); ++k)
            fields[e.nameOffset + k] = record.indexOf(e.names[k]);
    }
    if (fieldSetId == 0) {
        m_unresolved = std::move(fields);
        return m_unresolved;
    }
    constexpr int kKept = 8;
    if (m_resolutions.size() >= kKept)
        m_resolutions.removeFirst();
    m_resolutions.append(Resolution{layout.id(), fieldSetId, std::move(fields)});
    return m_resolutions.last().fields;
}

QString TParse::build(const ParseRecord& record, const MessageLayout& layout, bool list)
{
    reset(layout);
    const QList<int>& fields = resolve(record, layout);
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
        // Most entries are text the record holds as text: no conversion, no copy.
        if (entry.plainText && field >= 0 && record.textOf(field, &value)) {
            value = trimView(value);
            if (holdsSeparator(value, false)) {
                conversionError(entry.name, value, separatorError(false));
                continue;
            }
        } else {
            value = entryValue(record, entry, fields, list, holder, scratch);
        }
        if (value.isEmpty())
            continue;
        const int carets = entry.section - section;
        const int dollars = carets > 0 ? entry.position - 1 : entry.position - position;
        room(carets + dollars + value.size());
        std::fill_n(base + length, carets, QLatin1Char('^'));
        length += carets;
        std::fill_n(base + length, dollars, QLatin1Char('$'));
        length += dollars;
        std::copy_n(value.data(), value.size(), base + length);
        length += value.size();
        section = entry.section;
        position = entry.position;
    }
    room(1);
    base[length++] = QLatin1Char('%');
    out.truncate(length);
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
    if (entry.kind == FieldKind::Split)
        return splitPiece(record, entry, fields[entry.nameOffset]);
    if (entry.names.size() == 1)
        return fieldValue(record, fields[entry.nameOffset], entry.name, entry.kind, list, holder, scratch);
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

QStringView TParse::fieldValue(const ParseRecord& record, int field, const QString& name, FieldKind kind, bool list,
                               QVariant& holder, QString& scratch)
{
    if (field < 0) {
        report(QStringLiteral("Field <%1> is not found").arg(name));
        return {};
    }
    QString error;
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Msg:
    case FieldKind::Split:
    case FieldKind::Rest:
    case FieldKind::Disp: {
        QStringView text;
        if (kind == FieldKind::Disp) {
            scratch = record.displayText(field);
            text = scratch;
        } else if (!record.textOf(field, &text)) {
            holder = record.value(field);
            scratch = FieldValue::text(holder);
            text = scratch;
        }
        const bool rest = kind == FieldKind::Rest;
        if (!rest)
            text = trimView(text);
        if (holdsSeparator(text, rest)) {
            conversionError(name, text, separatorError(rest));
            return {};
        }
        return text;
    }
    case FieldKind::YesNo:
        holder = record.value(field);
        // A list leaves out what it does not hold, flags included.
        if (m_documentSubmission || (list && FieldValue::text(holder).trimmed().isEmpty()))
            return {};
        return FieldValue::toBoolean(holder) ? QStringView(u"Y") : QStringView(u"N");
    case FieldKind::Date: {
        holder = record.value(field);
        QDate date;
        if (!FieldValue::toDate(holder, &date, &error))
            break;
        FieldValue::formatDate(date, "yyyymmdd", &scratch);
        return scratch;
    }
    case FieldKind::Int: {
        holder = record.value(field);
        qint64 n = 0;
        if (!FieldValue::toInteger(holder, &n, &error))
            break;
        if (m_documentSubmission && name.compare(leaseNames(), Qt::CaseInsensitive) == 0) {
            static const char16_t* const letters[] = {u"I", u"S", u"P", u"U"};
            return n >= 0 && n <= 3 ? QStringView(letters[n]) : QStringView();
        }
        if (n < 1)
            return {};
        writeNumber(n, &scratch);
        return scratch;
    }
    case FieldKind::Cents:
    case FieldKind::Whole: {
        holder = record.value(field);
        qint64 money = 0;
        if (!FieldValue::toMoney(holder, &money, &error))
            break;
        const qint64 unit = kind == FieldKind::Cents ? 100 : 10000;
        if (money <= 0)
            return {};
        writeNumber((money + unit / 2) / unit, &scratch);
        return scratch;
    }
    case FieldKind::Mdy: {
        scratch = record.displayText(field).trimmed();
        if (scratch.isEmpty())
            return {};
        const QDate date = FieldValue::parseDate(scratch);
        if (date.isValid()) {
            FieldValue::formatDate(date, "yyyymmdd", &scratch);
            return scratch;
        }
        conversionError(name, scratch, QStringLiteral("'%1' is not a valid date").arg(scratch));
        return {};
    }
    }
    conversionError(name, FieldValue::text(holder), error);
    return {};
}

QStringView TParse::splitPiece(const ParseRecord& record, const LayoutEntry& entry, int field)
{
    Split* split = findSplit(entry.name);
    if (!split) {
        m_splits.append(Split{entry.name, field, QString(), 0, QString()});
        split = &m_splits.last();
        if (field < 0) {
            report(QStringLiteral("Field <%1> is not found").arg(entry.name));
        } else {
            split->original = FieldValue::text(record.value(field)).trimmed();
            if (holdsSeparator(split->original, false))
                conversionError(entry.name, split->original, separatorError(false));
            else
                split->text = QString(split->original).replace(QLatin1Char(' '), m_separator);
        }
    }
    const qsizetype left = split->text.size() - split->used;
    const qsizetype take = entry.width > 0 ? qMin<qsizetype>(entry.width, left) : left;
    const QStringView piece = QStringView(split->text).mid(split->used, take);
    split->used += take;
    if (entry.splitEnd && split->used < split->text.size()) {
        conversionError(entry.name, split->original,
                        QStringLiteral("The value is longer than the %1 characters the message holds for it")
                            .arg(entry.splitWidth));
        split->used = split->text.size();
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
    const QList<int>& fields = resolve(record, layout);
    const QList<LayoutEntry>& entries = layout.entries();
    const qsizetype count = entries.size();
    qsizetype index = 0;
    int section = 1;
    int position = 1;
    bool freeText = layout.isFreeTextSection(section);
    const QChar* text = reply.constData();
    const qsizetype length = reply.size();
    qsizetype start = 0;

    const auto endField = [&](qsizetype end) {
        if (end <= start)
            return; // an empty field leaves the stored value alone
        while (index < count
               && (entries[index].section < section
                   || (entries[index].section == section && entries[index].position < position)))
            ++index;
        if (index < count && entries[index].section == section && entries[index].position == position) {
            const LayoutEntry& entry = entries[index];
            const int field = fields[entry.nameOffset];
            if (entry.kind == FieldKind::Text && entry.plainText && field >= 0)
                storeText(record, field, entry.name, trimView(QStringView(text + start, end - start)));
            else
                apply(record, entry, fields, QStringView(text + start, end - start), list);
        }
    };

    bool terminated = false;
    for (qsizetype i = 0; i < length; ++i) {
        // Most characters are field text: skip them in a tight loop.
        char16_t c = text[i].unicode();
        while (c != u'$' && c != u'%' && c != u'^') {
            if (++i == length)
                break;
            c = text[i].unicode();
        }
        if (i == length)
            break;
        if (c == u'%') {
            endField(i);
            terminated = true;
            break;
        }
        if (c == u'^' && !(list && freeText)) {
            endField(i);
            if (section <= MessageLayout::kMaxSection)
                ++section;
            position = 1;
            freeText = layout.isFreeTextSection(section);
            start = i + 1;
        } else if (c == u'$' && !freeText) {
            endField(i);
            if (position < INT_MAX)
                ++position;
            start = i + 1;
        }
    }
    if (!terminated && length > 0) {
        // A cut reply keeps what it has: its last field counts as ended.
        endField(length);
        report(QStringLiteral("The host reply is not terminated by \"%\"; it was read up to its end"));
    }

    for (Split& split : m_splits) {
        if (split.field < 0)
            continue;
        split.text.replace(m_separator, QLatin1Char(' '));
        storeText(record, split.field, split.name, split.text);
    }
    m_splits.clear();
}

void TParse::apply(ParseRecord& record, const LayoutEntry& entry, const QList<int>& fields, QStringView raw,
                   bool list)
{
    if (entry.placeholder)
        return;
    if (entry.kind == FieldKind::Rest) {
        const int field = fields[entry.nameOffset];
        if (field >= 0)
            storeText(record, field, entry.name, raw);
        return;
    }
    const QStringView text = trimView(raw);
    if (entry.kind == FieldKind::Split) {
        Split* split = findSplit(entry.name);
        if (!split) {
            m_splits.append(Split{entry.name, fields[entry.nameOffset], QString(), 0, QString()});
            split = &m_splits.last();
            split->text.reserve(entry.splitWidth > 0 ? entry.splitWidth : text.size());
        }
        split->text += text;
        return;
    }
    if (entry.names.size() == 1) {
        applyValue(record, fields[entry.nameOffset], entry.name, entry.kind, text, list);
        return;
    }
    const QStringList parts = parseCommaText(text.toString());
    for (int k = 0; k < entry.names.size(); ++k) {
        const int field = fields[entry.nameOffset + k];
        const QString part = k < parts.size() ? parts[k] : QString();
        if (!part.isEmpty())
            applyValue(record, field, entry.names[k], entry.kind, part, list);
        else if (field >= 0 && !FieldValue::text(record.value(field)).isEmpty())
            store(record, field, entry.names[k], QVariant(), QString()); // missing parts clear their field
    }
}

void TParse::applyValue(ParseRecord& record, int field, const QString& name, FieldKind kind, QStringView text,
                        bool list)
{
    if (field < 0)
        return; // the record does not carry this field
    Decoded d;
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Split:
    case FieldKind::Rest:
        storeText(record, field, name, text);
        return;
    case FieldKind::Msg:
        if (list)
            storeText(record, field, name, decodeMessageText(text));
        else
            storeText(record, field, name, text);
        return;
    case FieldKind::Disp:
        storeDisplayText(record, field, name, text.toString(), text.toString());
        return;
    case FieldKind::Mdy: {
        QString shown;
        if (!text.isEmpty()) {
            qint64 year = 0;
            const QDate date = text.size() == 8 && isDigits(text) && wholeNumber(text.left(4), &year)
                ? dateOf(int(year), text.mid(4))
                : QDate();
            if (!date.isValid()) {
                conversionError(name, text, QStringLiteral("'%1' is not a valid date").arg(text));
                return;
            }
            shown = FieldValue::dateText(date);
        }
        storeDisplayText(record, field, name, shown, text.toString());
        return;
    }
    case FieldKind::YesNo:
        d.tag = Decoded::Flag;
        d.flag = text == u"Y";
        break;
    case FieldKind::Date:
        d.tag = Decoded::Date;
        if (isDigits(text) && (text.size() == 8 || text.size() == 6)) {
            qint64 head = 0;
            wholeNumber(text.left(text.size() - 4), &head);
            const int year = text.size() == 8 ? int(head) : fullYear(int(head));
            d.date = dateOf(year, text.right(4));
            if (!d.date.isValid()) {
                conversionError(name, text, QStringLiteral("'%1' is not a valid date").arg(text));
                return;
            }
        }
        break; // anything else is no date
    case FieldKind::Int: {
        d.tag = Decoded::Int;
        if (!wholeNumber(text, &d.number))
            d.number = 0;
        if (text.size() == 1 && name.compare(leaseNames(), Qt::CaseInsensitive) == 0) {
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
        if (n > FieldValue::kMoneyLimit / unit || n < -FieldValue::kMoneyLimit / unit) {
            conversionError(name, text, QStringLiteral("'%1' is out of range").arg(text));
            return;
        }
        d.tag = Decoded::Money;
        d.number = n * unit;
        break;
    }
    }
    const FieldType type = record.type(field);
    if (unchanged(record.value(field), d, type))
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
void TParse::storeText(ParseRecord& record, int field, const QString& name, QStringView text)
{
    if (record.type(field) != FieldType::Text) {
        QVariant value;
        QString error;
        const QString t = text.toString();
        if (FieldValue::fromText(t, record.type(field), &value, &error))
            store(record, field, name, value, t);
        else
            conversionError(name, t, error);
        return;
    }
    QStringView stored;
    if (record.textOf(field, &stored) ? stored == text : FieldValue::text(record.value(field)) == text)
        return;
    try {
        record.setValue(field, text.toString());
    } catch (const RazError& e) {
        conversionError(name, text, e.text());
    }
}

void TParse::store(ParseRecord& record, int field, const QString& name, const QVariant& value, QStringView text)
{
    try {
        if (!sameValue(record.value(field), value, record.type(field)))
            record.setValue(field, value);
    } catch (const RazError& e) {
        conversionError(name, text, e.text());
    }
}

void TParse::storeDisplayText(ParseRecord& record, int field, const QString& name, const QString& displayText,
                              const QString& text)
{
    try {
        if (record.displayText(field) != displayText)
            record.setDisplayText(field, displayText);
    } catch (const RazError& e) {
        conversionError(name, text, e.text());
    }
}

TParse::Split* TParse::findSplit(const QString& name)
{
    // A run's entries carry one spelling of the field's name, and the split
    // in progress is the last one.
    for (qsizetype i = m_splits.size() - 1; i >= 0; --i) {
        if (m_splits[i].name == name)
            return &m_splits[i];
    }
    return nullptr;
}

QString TParse::decodeMessageText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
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
    report(QStringLiteral("FieldName:") + name + QStringLiteral("; FieldText:") + text.toString() + QLatin1Char('\n') + error);
}

void TParse::report(const QString& text)
{
    m_errors << text;
    Prompt::current().error(text);
}

} // namespace raz
