/*
 * Reads INI text into a list of lines, each of which remembers its raw text and, for headers and
 * keys, the parsed section, key and value. Lookups scan this list in order and match names
 * case-insensitively and trimmed, so the first matching line wins. Edits change, insert or remove
 * whole lines and rebuild only the raw text of a changed key, so toText() gives back the file as
 * read apart from those lines. The line end found when parsing is reused for every line on output.
 */
#include "app/ini_document.h"

namespace raz {

namespace {
// Names are read trimmed, so a name given with blanks around it (a padded
// field value) finds the same section or key.
bool same(const QString& a, const QString& b)
{
    return QStringView(a).trimmed().compare(QStringView(b).trimmed(), Qt::CaseInsensitive) == 0;
}

// A value reads back as written only when reading neither trims it nor strips
// a pair of quotes from it; such a value is written inside one pair of quotes.
QString storedForm(const QString& value)
{
    // Example: a value with a leading blank, or one already wrapped in matching quotes such as
    // 'x', gets one more pair of double quotes, so reading strips just that pair and returns it
    // unchanged; any other value is written bare.
    const bool quoted = value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front();
    if (quoted || value != value.trimmed())
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}
} // namespace

void IniDocument::parse(const QString& text, const QString& fileName)
{
    m_lines.clear();
    m_problems.clear();
    // A single CR LF anywhere in the text makes the whole document use CR LF on output.
    m_eol = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList rawLines = text.split(QLatin1Char('\n'));
    // Splitting text that ends in a line end leaves one empty last item; dropping it keeps
    // toText() from adding a blank line on each round trip.
    if (!rawLines.isEmpty() && rawLines.last().isEmpty())
        rawLines.removeLast(); // the final line end
    QString section;
    int number = 0;
    for (QString raw : rawLines) {
        ++number;
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // A byte order mark can only start the file, so only the first line is checked.
        if (number == 1 && raw.startsWith(QChar(0xFEFF)))
            raw.remove(0, 1);
        Line line;
        line.raw = raw;
        const QString t = raw.trimmed();
        // Comments and blanks are kept only as raw text; a header then becomes the section of
        // every key and bad line that follows it.
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) {
            line.kind = Kind::Other;
        } else if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            line.kind = Kind::Section;
            section = t.mid(1, t.size() - 2).trimmed();
            line.section = section;
        } else if (const int eq = t.indexOf(QLatin1Char('=')); eq > 0) {
            line.kind = Kind::Key;
            line.section = section;
            line.key = t.left(eq).trimmed();
            line.value = t.mid(eq + 1).trimmed();
            // Windows strips one pair of surrounding quotes from a value.
            if (line.value.size() >= 2
                && ((line.value.startsWith(QLatin1Char('"')) && line.value.endsWith(QLatin1Char('"')))
                    || (line.value.startsWith(QLatin1Char('\'')) && line.value.endsWith(QLatin1Char('\'')))))
                line.value = line.value.mid(1, line.value.size() - 2);
        } else {
            // The line number is 1-based and counts blank and comment lines too, so it matches the
            // line an editor shows.
            line.kind = Kind::Bad;
            line.section = section;
            m_problems << QStringLiteral("%1, line %2: not a setting, skipped: %3")
                              .arg(fileName.isEmpty() ? QStringLiteral("settings") : fileName)
                              .arg(number)
                              .arg(raw);
        }
        m_lines.append(line);
    }
}

QString IniDocument::toText() const
{
    QString out;
    for (const Line& l : m_lines)
        out += l.raw + m_eol;
    return out;
}

int IniDocument::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && same(m_lines[i].section, section))
            return i;
    return -1;
}

int IniDocument::findKey(const QString& section, const QString& key) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.kind == Kind::Key && same(l.section, section) && same(l.key, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return std::nullopt;
    return m_lines[i].value;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    if (const int i = findKey(section, key); i >= 0) {
        Line& l = m_lines[i];
        // Only this line's raw text is rebuilt; the key keeps the spelling found in the file, and
        // any blanks that stood around the "=" are lost.
        l.value = value;
        l.raw = l.key + QLatin1Char('=') + storedForm(value);
        return;
    }
    Line line;
    line.kind = Kind::Key;
    line.section = section;
    line.key = key;
    line.value = value;
    line.raw = key + QLatin1Char('=') + storedForm(value);

    int header = findSection(section);
    if (header < 0 && !section.isEmpty()) {
        // A blank line separates the new section from a last line that has text.
        if (!m_lines.isEmpty() && !m_lines.last().raw.trimmed().isEmpty())
            m_lines.append(Line{});
        Line h;
        h.kind = Kind::Section;
        h.section = section;
        h.raw = QLatin1Char('[') + section + QLatin1Char(']');
        m_lines.append(h);
        m_lines.append(line);
        return;
    }
    // After the last key (or bad line) of the section, so trailing blank lines
    // and comments that introduce the next section stay where they are.
    int insertAt = header + 1;
    // Example: header at 2, keys at 3 and 4, a blank at 5, the next header at 6: insertAt ends as
    // 5, so the new key lands before the blank.
    for (int i = header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i)
        if (m_lines[i].kind == Kind::Key || m_lines[i].kind == Kind::Bad)
            insertAt = i + 1;
    m_lines.insert(insertAt, line);
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    const int i = findKey(section, key);
    if (i < 0)
        return false;
    m_lines.removeAt(i);
    return true;
}

bool IniDocument::removeSection(const QString& section)
{
    const int header = findSection(section);
    if (header < 0)
        return false;
    int end = header + 1;
    while (end < m_lines.size() && m_lines[end].kind != Kind::Section)
        ++end;
    // Removes the header and every line up to the next header, comments and blanks included.
    m_lines.remove(header, end - header);
    // A section may appear twice in a hand-edited file; remove every copy.
    removeSection(section);
    return true;
}

bool IniDocument::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

QStringList IniDocument::sections() const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (l.kind == Kind::Section && !out.contains(l.section, Qt::CaseInsensitive))
            out << l.section;
    return out;
}

QStringList IniDocument::sectionLines(const QString& section) const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (l.kind == Kind::Key && same(l.section, section))
            out << l.key + QLatin1Char('=') + l.value;
    return out;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (l.kind == Kind::Key && same(l.section, section))
            out << l.key;
    return out;
}

} // namespace raz
