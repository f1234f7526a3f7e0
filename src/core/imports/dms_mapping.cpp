/*
 * Reads a dealer system's field mapping file and turns rows of a delimited deal export into
 * "key=value" items. DmsMapping::parse builds the ordered entry list, and map walks that list for
 * each record, with convert and date doing the per-type formatting. DelimitedDeals::parse reads
 * the export itself. Its upper-cased header names are the keys that map looks up, which is why
 * parse upper-cases column sources.
 */
#include "imports/dms_mapping.h"

#include "app/raz_error.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

namespace raz {

namespace {

// One line of a delimited export: only commas separate, every field is kept
// as it stands (empty ones too); a field that begins with a double quote may
// hold commas, a doubled quote inside it standing for one.
QStringList splitFields(const QString& line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    bool started = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted field adds one quote and skips the second, so
                // "a""b" gives a"b.
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    // The closing quote only ends quoting. Text after it joins the same field
                    // until the next comma, so "ab"c gives abc.
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char(',')) {
            out << field;
            field.clear();
            started = false;
        } else if (c == QLatin1Char('"') && !started) {
            quoted = true;
            started = true;
        } else {
            field += c;
            started = true;
        }
    }
    // The last field is always added, so an empty line gives one empty field and a trailing comma
    // gives an empty last field.
    out << field;
    return out;
}

} // namespace

DmsMapping DmsMapping::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Unable to open the mapping file %1").arg(path));
    return parse(QString::fromUtf8(file.readAll()), path);
}

DmsMapping DmsMapping::parse(const QString& text, const QString& fileName)
{
    DmsMapping mapping;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i) { // line 1 is the header
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QStringList items = splitFields(line);
        bool ok = false;
        Entry e;
        // Exactly four fields are required; any other count leaves ok false and the line is
        // rejected. "VIN,c,17,vin" gives key VIN, type C, length 17 and source VIN.
        if (items.size() == 4) {
            e.key = items[0].trimmed();
            const QString type = items[1].trimmed().toUpper();
            e.type = type.size() == 1 ? type[0] : QChar();
            e.length = items[2].trimmed().toInt(&ok);
            e.source = items[3].trimmed();
        }
        if (!ok || e.length < 0 || e.key.isEmpty() || e.source.isEmpty()
            || !QStringLiteral("CNAD").contains(e.type) || e.type.isNull())
            throw RazError(QStringLiteral("%1, line %2: expected \"key,type,length,source\" with type C, N, A or D")
                               .arg(fileName)
                               .arg(i + 1));
        // Column names are upper-cased to match the upper-cased header keys of DelimitedDeals; a
        // constant keeps its case.
        if (!e.source.startsWith(QLatin1Char('=')))
            e.source = e.source.toUpper();
        mapping.m_entries.append(e);
    }
    return mapping;
}

QStringList DmsMapping::map(const QHash<QString, QString>& record) const
{
    QStringList items;
    items.reserve(m_entries.size());
    for (const Entry& e : m_entries) {
        QString value;
        // A constant ="Cash" yields Cash: the equals sign is cut and every double quote is
        // removed. A column missing from the record gives an empty value, which is still
        // converted.
        if (e.source.startsWith(QLatin1Char('=')))
            value = e.source.mid(1).remove(QLatin1Char('"'));
        else
            value = record.value(e.source);
        items << e.key + QLatin1Char('=') + convert(e.type, e.length, value);
    }
    return items;
}

QString DmsMapping::convert(QChar type, int length, const QString& value)
{
    const QString v = value.trimmed();
    QString out;
    switch (type.unicode()) {
    case 'N': {
        bool ok = false;
        // N keeps only text that is entirely a whole number: " -42 " gives -42, while "4.5" or
        // "12a" give empty.
        const qlonglong n = v.toLongLong(&ok);
        out = ok ? QString::number(n) : QString();
        break;
    }
    case 'A': {
        bool ok = false;
        QString digits = v;
        // Dollar signs and thousands commas are dropped first, so "$1,234.5" gives 1234.50.
        digits.remove(QLatin1Char('$')).remove(QLatin1Char(','));
        const double d = digits.toDouble(&ok);
        out = ok ? QString::number(d, 'f', 2) : QString();
        break;
    }
    case 'D':
        out = date(v);
        break;
    default:
        out = v.toUpper();
        break;
    }
    // The length cut applies to every type, not only text: amount 12345.67 with length 5 becomes
    // 12345.
    if (length > 0 && out.size() > length)
        out.truncate(length);
    return out;
}

QString DmsMapping::date(const QString& text)
{
    const QString t = text.trimmed();
    QDate d;
    // The ISO pattern has no end anchor, so trailing text such as a time is ignored; the other two
    // patterns must match the whole text.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    QRegularExpressionMatch m;
    if ((m = iso.match(t)).hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if ((m = us.match(t)).hasMatch() || (m = packed.match(t)).hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

DelimitedDeals DelimitedDeals::parse(const QString& text)
{
    DelimitedDeals deals;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList items = splitFields(line);
        // The first non-blank line becomes the header. splitFields returns at least one item, so
        // the header is never empty afterwards.
        if (deals.header.isEmpty()) {
            for (const QString& name : items)
                deals.header << name.trimmed().toUpper();
            continue;
        }
        QHash<QString, QString> row;
        // Short rows get empty strings for missing fields and extra fields are dropped. A repeated
        // header name keeps the later column's value.
        for (int i = 0; i < deals.header.size(); ++i)
            row.insert(deals.header[i], items.value(i));
        deals.rows.append(row);
    }
    return deals;
}

} // namespace raz
