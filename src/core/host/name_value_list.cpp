/*
 * Stores a list of "name=value" lines alongside an index from a case-insensitive name key to the
 * line's position. The index is rebuilt lazily: removing a line shifts the lines after it, so the
 * index is marked stale and rebuilt on the next lookup.
 */
#include "host/name_value_list.h"

namespace raz {

void NameValueList::clear()
{
    m_lines.clear();
    m_index.clear();
    // An empty list with an empty index is consistent, so no rebuild is needed.
    m_indexValid = true;
}

void NameValueList::rebuildIndex() const
{
    m_index.clear();
    m_index.reserve(m_lines.size());
    // Backwards, so that the first of two lines with one name wins.
    for (int i = int(m_lines.size()) - 1; i >= 0; --i)
        m_index.insert(nameKey(nameAt(i)), i);
    m_indexValid = true;
}

int NameValueList::indexOfName(const QString& name) const
{
    if (!m_indexValid)
        rebuildIndex();
    return m_index.value(nameKey(name), -1);
}

QString NameValueList::value(const QString& name) const
{
    const int i = indexOfName(name);
    return i < 0 ? QString() : valueAt(i);
}

void NameValueList::setValue(const QString& name, const QString& value)
{
    if (!m_indexValid)
        rebuildIndex();
    const QString key = nameKey(name);
    // If two lines share a name, only the first one is found and changed.
    const int i = m_index.value(key, -1);
    // An empty value removes the line rather than storing "name=".
    if (value.isEmpty()) {
        if (i >= 0) {
            m_lines.removeAt(i);
            m_indexValid = false;
        }
        return;
    }
    const QString line = name + QLatin1Char('=') + value;
    if (i >= 0) {
        // Replacing a line in place keeps every index valid. The line takes the spelling of the
        // name the caller passed.
        m_lines[i] = line;
        return;
    }
    m_lines << line;
    m_index.insert(key, int(m_lines.size()) - 1);
}

QString NameValueList::nameAt(int i) const
{
    const QString& line = m_lines.at(i);
    const int eq = int(line.indexOf(QLatin1Char('=')));
    // A line with no '=' has an empty name and an empty value.
    return eq < 0 ? QString() : line.left(eq);
}

QStringView NameValueList::valueView(int i) const
{
    const QString& line = m_lines.at(i);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // The view points into the stored line and stays valid only while that line is left unchanged.
    return eq < 0 ? QStringView() : QStringView(line).mid(eq + 1);
}

QString NameValueList::valueAt(int i) const
{
    const QString& line = m_lines.at(i);
    const int eq = int(line.indexOf(QLatin1Char('=')));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QString nameKey(QStringView name)
{
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Names with non-ASCII characters fall back to full case folding. ASCII names only have
        // A–Z lowered, so "CustID" becomes "custid".
        if (c >= 0x80)
            return name.toString().toCaseFolded();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return key;
}

} // namespace raz
