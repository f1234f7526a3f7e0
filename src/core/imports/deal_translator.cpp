/*
 * Reads a small INI-style mapping into settings and an ordered field list, then turns delimited
 * text into an XML document with QXmlStreamWriter. parse validates as it goes and throws on the
 * first bad line, so a parsed translator has at least one field and field element names that pass
 * isXmlName. translate resolves each field to a column index per record: either a fixed position
 * or a header name looked up in the header row.
 */
#include "imports/deal_translator.h"

#include "app/raz_error.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace raz {

namespace {

// Accepts 1 to 64 characters, starting with a letter or underscore and continuing with letters,
// digits, '_', '.' or '-'. Names beginning with "xml" in any case are refused because XML reserves
// them, and no colon is allowed.
bool isXmlName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]{0,63}$"));
    return re.match(name).hasMatch() && !name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

} // namespace

TDealTranslator TDealTranslator::load(const QString& ltmPath)
{
    QFile file(ltmPath);
    if (!file.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Unable to open the translator mapping %1").arg(ltmPath));
    // The mapping is read as UTF-8; the path is passed on only for error messages.
    return parse(QString::fromUtf8(file.readAll()), ltmPath);
}

TDealTranslator TDealTranslator::parse(const QString& text, const QString& fileName)
{
    TDealTranslator t;
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const auto bad = [&](const QString& why) {
            // Line numbers count from 1 and include blank and comment lines, so they match the
            // file as an editor shows it.
            return RazError(QStringLiteral("%1, line %2: %3").arg(fileName).arg(i + 1).arg(why));
        };
        // Lines beginning with ';' or '#' are comments.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Section names match case-insensitively: "[FIELDS]" and "[Fields]" are the same.
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            if (section != QLatin1String("translator") && section != QLatin1String("fields"))
                throw bad(QStringLiteral("unknown section [%1]").arg(section));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A missing '=' (-1) or an empty name (0) is an error.
        if (eq <= 0)
            throw bad(QStringLiteral("expected name=value"));
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == QLatin1String("translator")) {
            // Setting names are case-insensitive, and a repeated setting overwrites the earlier
            // one.
            const QString key = name.toLower();
            if (key == QLatin1String("root") || key == QLatin1String("record")) {
                if (!isXmlName(value))
                    throw bad(QStringLiteral("\"%1\" is not an element name").arg(value));
                (key == QLatin1String("root") ? t.m_root : t.m_record) = value;
            } else if (key == QLatin1String("delimiter")) {
                if (value.compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0)
                    t.m_delimiter = QLatin1Char('\t');
                else if (value.size() == 1)
                    t.m_delimiter = value[0];
                else
                    throw bad(QStringLiteral("the delimiter is one character or TAB"));
            } else if (key == QLatin1String("headerrow")) {
                // Only exactly "1" turns the header row on; any other value, including "yes",
                // turns it off.
                t.m_headerRow = value == QLatin1String("1");
            } else if (key == QLatin1String("skiplines")) {
                bool ok = false;
                // toInt rejects text such as "2x", and negative counts are refused too.
                t.m_skipLines = value.toInt(&ok);
                if (!ok || t.m_skipLines < 0)
                    throw bad(QStringLiteral("SkipLines takes a number"));
            } else {
                throw bad(QStringLiteral("unknown setting %1").arg(name));
            }
        } else if (section == QLatin1String("fields")) {
            if (!isXmlName(name))
                throw bad(QStringLiteral("\"%1\" is not an element name").arg(name));
            Field f;
            f.element = name;
            if (value.startsWith(QLatin1Char('#'))) {
                bool ok = false;
                // "#3" maps the third column (index 2 in translate); "#0" or "#x" is an error.
                f.position = value.mid(1).toInt(&ok);
                if (!ok || f.position < 1)
                    throw bad(QStringLiteral("a column position is #1 or more"));
            } else if (value.isEmpty()) {
                throw bad(QStringLiteral("no source column"));
            } else {
                // Header names are upper-cased here and again in translate, so the match ignores
                // case.
                f.source = value.toUpper();
            }
            // Fields keep file order, which becomes the order of child elements in every record;
            // the same element may be listed twice.
            t.m_fields.append(f);
        } else {
            throw bad(QStringLiteral("a setting outside [Translator] or [Fields]"));
        }
    }
    // A mapping with no field entries is refused, since every record would be empty.
    if (t.m_fields.isEmpty())
        throw RazError(QStringLiteral("%1 maps no fields").arg(fileName));
    return t;
}

QByteArray TDealTranslator::translate(const QString& text) const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // The root opens before any line is read, so text with no data lines still yields a document
    // with an empty root element.
    xml.writeStartDocument();
    xml.writeStartElement(m_root);
    QStringList lines = text.split(QLatin1Char('\n'));
    QHash<QString, int> header;
    int skipped = 0;
    bool headerRead = !m_headerRow;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines neither count toward SkipLines nor serve as the header.
        if (line.trimmed().isEmpty())
            continue;
        if (skipped < m_skipLines) {
            ++skipped;
            continue;
        }
        // Splitting is plain, so a delimiter inside quotes still splits the line.
        const QStringList cells = line.split(m_delimiter);
        if (!headerRead) {
            for (int i = 0; i < cells.size(); ++i)
                header.insert(cells[i].trimmed().toUpper(), i);
            headerRead = true;
            continue;
        }
        xml.writeStartElement(m_record);
        for (const Field& f : m_fields) {
            // Example: position 2 reads cells[1]. A source missing from the header gives -1 and an
            // empty element, and so does a position past the end of a short line, because
            // QList::value returns a default string.
            const int index = f.position > 0 ? f.position - 1 : header.value(f.source, -1);
            const QString value = index >= 0 ? cells.value(index).trimmed() : QString();
            xml.writeTextElement(f.element, value);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // QXmlStreamWriter writes UTF-8 into a QByteArray by default.
    return out;
}

} // namespace raz
