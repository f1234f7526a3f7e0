/*
 * Parses a rule profile from text lines into sections, each with its own lines, map keys with
 * their lines, or both. load walks the lines once, collecting content for the open section and
 * passing it to store when the next header arrives. store files it under the section's lower-cased
 * name, creates the section the first time and records duplicates as problems instead of raising.
 * section, lines and Section::key then look names up without regard to case.
 */
#include "validation/cdv_profile.h"

#include "app/comma_text.h"
#include "app/raz_error.h"

#include <QFile>
#include <QFileInfo>

namespace raz {

TCDVRuleLine TCDVRuleLine::parse(const QString& text, int line)
{
    TCDVRuleLine r;
    r.text = text;
    r.line = line;
    const int eq = text.indexOf(QLatin1Char('='));
    // Without "=" the whole line is the name, and value and items stay empty. Example: "actRun =
    // A,B" gives name "actRun" and value "A,B"; items come from parseCommaText on that value.
    if (eq < 0) {
        r.name = text.trimmed();
    } else {
        r.name = text.left(eq).trimmed();
        int start = eq + 1;
        while (start < text.size() && text[start].isSpace())
            ++start;
        r.value = text.mid(start);
        r.items = parseCommaText(r.value);
    }
    return r;
}

const TCDVProfile::MapKey* TCDVProfile::Section::key(const QString& k) const
{
    const auto it = keyIndex.constFind(k.toLower());
    return it == keyIndex.cend() ? nullptr : &keys[*it];
}

TCDVProfile TCDVProfile::fromFile(const QString& path)
{
    QFile file(path);
    // Text mode turns "\r\n" endings into "\n", so splitting on "\n" leaves no carriage returns.
    // Only the base file name is kept for naming problems.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw RazError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    TCDVProfile profile;
    profile.load(text.split(QLatin1Char('\n')), QFileInfo(path).fileName());
    return profile;
}

void TCDVProfile::load(const QStringList& fileLines, const QString& fileName)
{
    // Every earlier result is discarded, so a profile object can be loaded again.
    m_fileName = fileName;
    m_sections.clear();
    m_index.clear();
    m_problems.clear();

    QString header;       // the open section's header text; empty: none open
    int headerLine = 0;
    bool open = false;
    TCDVRuleLines current;

    for (int i = 0; i < fileLines.size(); ++i) {
        const QString line = fileLines[i].trimmed();
        const int lineNo = i + 1;
        if (line.isEmpty())
            continue;
        const QChar first = line[0];
        if (first == QLatin1Char('*') || first == QLatin1Char('/') || first == QLatin1Char('#'))
            continue;
        if (first == QLatin1Char('[')) {
            // Any header, [END] included, stores the open section first; [END] then only leaves no
            // section open.
            if (open)
                store(header, headerLine, std::move(current));
            current.clear();
            const int close = line.indexOf(QLatin1Char(']'));
            if (close < 0)
                m_problems.append({lineNo, QStringLiteral("section header without \"]\": %1").arg(line)});
            // A header without "]" still opens a section, because mid(1, -1) takes the rest of the
            // line: "[Rules" opens "Rules". Text after "]" is ignored.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1);
            if (name.trimmed().compare(QLatin1String("END"), Qt::CaseInsensitive) == 0) {
                open = false;
                continue;
            }
            header = name;
            headerLine = lineNo;
            open = true;
            continue;
        }
        if (!open) {
            m_problems.append({lineNo, QStringLiteral("line outside any section is ignored: %1").arg(line)});
            continue;
        }
        current.append(TCDVRuleLine::parse(line, lineNo));
    }
    if (open)
        m_problems.append({headerLine, QStringLiteral("section [%1] is not closed by [END] and is lost").arg(header)});
}

void TCDVProfile::store(const QString& header, int headerLine, TCDVRuleLines&& lines)
{
    // Only the first "=" splits the header. "[Zip=12]" and a later "[zip=34]" land in one section
    // named "Zip" (the first spelling), with keys 12 and 34.
    const int eq = header.indexOf(QLatin1Char('='));
    const QString name = (eq < 0 ? header : header.left(eq)).trimmed();
    const QString lower = name.toLower();
    auto it = m_index.constFind(lower);
    int pos;
    if (it == m_index.cend()) {
        pos = int(m_sections.size());
        Section s;
        s.name = name;
        s.line = headerLine;
        m_sections.append(std::move(s));
        m_index.insert(lower, pos);
    } else {
        pos = *it;
    }
    Section& s = m_sections[pos];
    // A section can be both plain and keyed. Plain lines are kept once per section, and keys once
    // per lower-cased key.
    if (eq < 0) {
        if (s.plain) {
            m_problems.append({headerLine, QStringLiteral("section [%1] is given twice; the first one counts").arg(name)});
            return;
        }
        s.plain = true;
        s.lines = std::move(lines);
        return;
    }
    const QString key = header.mid(eq + 1).trimmed();
    if (s.keyIndex.contains(key.toLower())) {
        m_problems.append({headerLine, QStringLiteral("map key [%1=%2] is given twice; the first one counts").arg(name, key)});
        return;
    }
    s.keyed = true;
    s.keyIndex.insert(key.toLower(), int(s.keys.size()));
    s.keys.append(MapKey{key, std::move(lines), headerLine});
}

const TCDVProfile::Section* TCDVProfile::section(const QString& name) const
{
    const auto it = m_index.constFind(name.trimmed().toLower());
    return it == m_index.cend() ? nullptr : &m_sections[*it];
}

bool TCDVProfile::lines(const QString& name, QStringList& out) const
{
    out.clear();
    const Section* s = section(name);
    if (!s)
        return false;
    // A keyed section reports its keys even if it also has plain lines.
    if (s->keyed) {
        for (const MapKey& k : s->keys)
            out << k.key;
    } else {
        for (const TCDVRuleLine& l : s->lines)
            out << l.text;
    }
    return true;
}

} // namespace raz
