#include "host/parse.h"

#include "app/clock.h"
#include "app/comma_text.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "host/field_value.h"

#include <QHash>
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

    int indexOf(const QString& name) const override
    {
        const QString key = name.toLower();
        const auto it = m_ids.constFind(key);
        if (it != m_ids.cend())
            return *it;
        m_names << name;
        m_ids.insert(key, int(m_names.size()) - 1);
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

private:
    const NameValueList* m_read;
    NameValueList* m_write = nullptr;
    mutable QStringList m_names;
    mutable QHash<QString, int> m_ids;
};

// A message value after its kind is decoded, before it meets the field's type.
struct Decoded {
    enum Tag { Null, Text, Flag, Int, Money, Date } tag = Null;
    QString text;
    qint64 number = 0; // Int: the number; Money: ten-thousandths
    bool flag = false;
    QDate date;
};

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

int base36(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    return -1;
}

bool holdsSeparator(const QString& value, bool rest)
{
    for (QChar c : value) {
        if (c == QLatin1Char('%') || (!rest && (c == QLatin1Char('$') || c == QLatin1Char('^'))))
            return true;
    }
    return false;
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

QString TParse::build(const ParseRecord& record, const MessageLayout& layout, bool list)
{
    reset(layout);
    QString out;
    out.reserve(2048);
    // Separators are written only in front of a value, so a section never ends
    // in "$" and the message never ends in "^".
    int section = 1;
    int position = 1;
    for (const LayoutEntry& entry : layout.entries()) {
        const QString value = entryText(record, entry, list);
        if (value.isEmpty())
            continue;
        if (entry.section > section) {
            out.append(QString(entry.section - section, QLatin1Char('^')));
            section = entry.section;
            position = 1;
        }
        if (entry.position > position) {
            out.append(QString(entry.position - position, QLatin1Char('$')));
            position = entry.position;
        }
        out += value;
    }
    out += QLatin1Char('%');
    if (out.size() > kMaxMessageLength)
        report(QStringLiteral("The message is %1 characters long; the host takes at most %2")
                   .arg(out.size())
                   .arg(kMaxMessageLength));
    return out;
}

QString TParse::entryText(const ParseRecord& record, const LayoutEntry& entry, bool list)
{
    if (entry.placeholder)
        return QString();
    if (entry.kind == FieldKind::Split)
        return splitPiece(record, entry, list);
    QStringList values;
    for (const QString& name : entry.names) {
        const int field = record.indexOf(name);
        if (field < 0) {
            report(QStringLiteral("Field <%1> is not found").arg(name));
            values << QString();
            continue;
        }
        // A list leaves out what it does not hold, flags included.
        QString value = list && entry.kind == FieldKind::YesNo && record.displayText(field).trimmed().isEmpty()
            ? QString()
            : fieldText(record, field, name, entry.kind);
        const bool rest = entry.kind == FieldKind::Rest;
        if (holdsSeparator(value, rest)) {
            conversionError(name, value, separatorError(rest));
            value.clear();
        }
        values << value;
    }
    if (values.size() == 1)
        return values.first();
    return values.join(QLatin1Char(' ')).trimmed();
}

QString TParse::splitPiece(const ParseRecord& record, const LayoutEntry& entry, bool)
{
    Split* split = findSplit(entry.name);
    if (!split) {
        m_splits.append(Split{entry.name, QString(), QString()});
        split = &m_splits.last();
        const int field = record.indexOf(entry.name);
        if (field < 0) {
            report(QStringLiteral("Field <%1> is not found").arg(entry.name));
        } else {
            split->original = fieldText(record, field, entry.name, FieldKind::Text);
            if (holdsSeparator(split->original, false))
                conversionError(entry.name, split->original, separatorError(false));
            else
                split->text = QString(split->original).replace(QLatin1Char(' '), m_separator);
        }
    }
    const qsizetype take = entry.width > 0 ? qMin<qsizetype>(entry.width, split->text.size()) : split->text.size();
    const QString piece = split->text.left(take);
    split->text.remove(0, take);
    if (entry.splitEnd && !split->text.isEmpty()) {
        conversionError(entry.name, split->original,
                        QStringLiteral("The value is longer than the %1 characters the message holds for it")
                            .arg(entry.splitWidth));
        split->text.clear();
    }
    return piece;
}

QString TParse::fieldText(const ParseRecord& record, int field, const QString& name, FieldKind kind)
{
    QString error;
    switch (kind) {
    case FieldKind::Rest:
        return FieldValue::text(record.value(field));
    case FieldKind::Text:
    case FieldKind::Msg:
    case FieldKind::Split:
        return FieldValue::text(record.value(field)).trimmed();
    case FieldKind::Disp:
        return record.displayText(field).trimmed();
    case FieldKind::YesNo:
        if (m_documentSubmission)
            return QString();
        return FieldValue::toBoolean(record.value(field)) ? QStringLiteral("Y") : QStringLiteral("N");
    case FieldKind::Date: {
        QDate date;
        if (!FieldValue::toDate(record.value(field), &date, &error))
            break;
        return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
    }
    case FieldKind::Int: {
        qint64 n = 0;
        if (!FieldValue::toInteger(record.value(field), &n, &error))
            break;
        if (m_documentSubmission && name.compare(leaseNames(), Qt::CaseInsensitive) == 0) {
            static const char* const letters[] = {"I", "S", "P", "U"};
            return n >= 0 && n <= 3 ? QString::fromLatin1(letters[n]) : QString();
        }
        return n < 1 ? QString() : QString::number(n);
    }
    case FieldKind::Cents:
    case FieldKind::Whole: {
        qint64 money = 0;
        if (!FieldValue::toMoney(record.value(field), &money, &error))
            break;
        if (money <= 0)
            return QString();
        const qint64 unit = kind == FieldKind::Cents ? 100 : 10000;
        return QString::number((money + unit / 2) / unit);
    }
    case FieldKind::Mdy: {
        const QString text = record.displayText(field).trimmed();
        if (text.isEmpty())
            return QString();
        const QDate date = FieldValue::parseDate(text);
        if (date.isValid())
            return date.toString(QStringLiteral("yyyyMMdd"));
        error = QStringLiteral("'%1' is not a valid date").arg(text);
        break;
    }
    }
    conversionError(name, FieldValue::text(record.value(field)), error);
    return QString();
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
        if (index < count && entries[index].section == section && entries[index].position == position)
            apply(record, entries[index], QStringView(text + start, end - start), list);
    };

    bool terminated = false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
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

    for (const Split& split : std::as_const(m_splits)) {
        const int field = record.indexOf(split.name);
        if (field < 0)
            continue;
        QString value = split.text;
        value.replace(m_separator, QLatin1Char(' '));
        Decoded d;
        d.tag = Decoded::Text;
        d.text = value;
        QVariant converted;
        QString error;
        if (!toFieldValue(d, record.type(field), &converted, &error))
            conversionError(split.name, value, error);
        else
            store(record, field, split.name, converted, value);
    }
    m_splits.clear();
}

void TParse::apply(ParseRecord& record, const LayoutEntry& entry, QStringView raw, bool list)
{
    if (entry.placeholder)
        return;
    if (entry.kind == FieldKind::Rest) {
        const int field = record.indexOf(entry.name);
        if (field >= 0) {
            const QString text = raw.toString();
            Decoded d;
            d.tag = Decoded::Text;
            d.text = text;
            QVariant value;
            QString error;
            if (toFieldValue(d, record.type(field), &value, &error))
                store(record, field, entry.name, value, text);
            else
                conversionError(entry.name, text, error);
        }
        return;
    }
    const QString text = raw.trimmed().toString();
    if (entry.kind == FieldKind::Split) {
        Split* split = findSplit(entry.name);
        if (!split) {
            m_splits.append(Split{entry.name, QString(), QString()});
            split = &m_splits.last();
        }
        split->text += text;
        return;
    }
    if (entry.names.size() == 1) {
        applyValue(record, entry.names.first(), entry.kind, text, list);
        return;
    }
    const QStringList parts = parseCommaText(text);
    for (int i = 0; i < entry.names.size(); ++i) {
        const QString part = i < parts.size() ? parts[i] : QString();
        if (!part.isEmpty()) {
            applyValue(record, entry.names[i], entry.kind, part, list);
            continue;
        }
        // Missing parts clear their field.
        const int field = record.indexOf(entry.names[i]);
        if (field >= 0 && !FieldValue::text(record.value(field)).isEmpty())
            store(record, field, entry.names[i], QVariant(), QString());
    }
}

void TParse::applyValue(ParseRecord& record, const QString& name, FieldKind kind, const QString& text, bool list)
{
    const int field = record.indexOf(name);
    if (field < 0)
        return; // the record does not carry this field
    Decoded d;
    QString error;
    switch (kind) {
    case FieldKind::Disp:
        storeDisplayText(record, field, name, text, text);
        return;
    case FieldKind::Mdy: {
        QString shown;
        if (!text.isEmpty()) {
            const QDate date = text.size() == 8 && isDigits(text)
                ? QDate::fromString(text, QStringLiteral("yyyyMMdd"))
                : QDate();
            if (!date.isValid()) {
                conversionError(name, text, QStringLiteral("'%1' is not a valid date").arg(text));
                return;
            }
            shown = date.toString(QStringLiteral("MM/dd/yyyy"));
        }
        storeDisplayText(record, field, name, shown, text);
        return;
    }
    case FieldKind::Msg:
        d.tag = Decoded::Text;
        d.text = list ? decodeMessageText(text) : text;
        break;
    case FieldKind::Text:
    case FieldKind::Split:
    case FieldKind::Rest:
        d.tag = Decoded::Text;
        d.text = text;
        break;
    case FieldKind::YesNo:
        d.tag = Decoded::Flag;
        d.flag = text == QLatin1String("Y");
        break;
    case FieldKind::Date: {
        d.tag = Decoded::Date;
        if (isDigits(text) && (text.size() == 8 || text.size() == 6)) {
            const int year = text.size() == 8 ? text.left(4).toInt() : fullYear(text.left(2).toInt());
            const QStringView md = QStringView(text).right(4);
            d.date = QDate(year, md.left(2).toInt(), md.right(2).toInt());
            if (!d.date.isValid()) {
                conversionError(name, text, QStringLiteral("'%1' is not a valid date").arg(text));
                return;
            }
        }
        break; // anything else is no date
    }
    case FieldKind::Int: {
        d.tag = Decoded::Int;
        bool ok = false;
        d.number = text.toLongLong(&ok);
        if (!ok)
            d.number = 0;
        if (name.compare(leaseNames(), Qt::CaseInsensitive) == 0 && text.size() == 1) {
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
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        const qint64 unit = kind == FieldKind::Cents ? 100 : 10000;
        if (!ok) {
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
    QVariant value;
    if (!toFieldValue(d, record.type(field), &value, &error)) {
        conversionError(name, text, error);
        return;
    }
    store(record, field, name, value, text);
}

void TParse::store(ParseRecord& record, int field, const QString& name, const QVariant& value, const QString& text)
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
    for (Split& s : m_splits) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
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

void TParse::conversionError(const QString& name, const QString& text, const QString& error)
{
    report(QStringLiteral("FieldName:") + name + QStringLiteral("; FieldText:") + text + QLatin1Char('\n') + error);
}

void TParse::report(const QString& text)
{
    m_errors << text;
    Prompt::current().error(text);
}

} // namespace raz
