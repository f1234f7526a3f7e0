#include "data/edit_mask.h"

#include <QStringList>

namespace raz {

namespace {

// Characters with a meaning in Qt's input masks; as literals they need "\".
bool specialInQt(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    return special.contains(c);
}

} // namespace

TEditMask::TEditMask(const QString& text)
{
    if (text.isEmpty())
        return;
    // The last two ';'-parts (when present) are the literal flag and the blank;
    // an escaped ';' belongs to the mask.
    QString mask = text;
    QStringList tail;
    for (int part = 0; part < 2; ++part) {
        const int semi = mask.lastIndexOf(QLatin1Char(';'));
        if (semi < 0 || (semi > 0 && mask.at(semi - 1) == QLatin1Char('\\')))
            break;
        tail.prepend(mask.mid(semi + 1));
        mask.truncate(semi);
    }
    if (!tail.isEmpty())
        m_storeLiterals = tail.at(0).trimmed() != QLatin1String("0");
    if (tail.size() > 1 && !tail.at(1).isEmpty())
        m_blank = tail.at(1).at(0);

    QString qt;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        const auto literal = [&](QChar l) {
            m_positions.append({true, l});
            if (specialInQt(l))
                qt += QLatin1Char('\\');
            qt += l;
        };
        const auto slot = [&](QChar q) {
            m_positions.append({false, q});
            qt += q;
        };
        switch (c.unicode()) {
        case '\\':
            if (i + 1 < mask.size())
                literal(mask.at(++i));
            break;
        case '!':
            break; // trimming only: Qt keeps no such mode
        case '>':
            if (i + 1 < mask.size() && mask.at(i + 1) == QLatin1Char('<')) {
                ++i;
                qt += QLatin1Char('!');
            } else {
                qt += QLatin1Char('>');
            }
            break;
        case '<':
            if (i + 1 < mask.size() && mask.at(i + 1) == QLatin1Char('>')) {
                ++i;
                qt += QLatin1Char('!');
            } else {
                qt += QLatin1Char('<');
            }
            break;
        case '0': slot(QLatin1Char('9')); break; // required digit
        case '9': slot(QLatin1Char('0')); break; // optional digit
        case '#': slot(QLatin1Char('#')); break;
        case 'L': slot(QLatin1Char('A')); break;
        case 'l': slot(QLatin1Char('a')); break;
        case 'A': slot(QLatin1Char('N')); break;
        case 'a': slot(QLatin1Char('n')); break;
        case 'C': slot(QLatin1Char('X')); break;
        case 'c': slot(QLatin1Char('x')); break;
        case '_': literal(QLatin1Char(' ')); break;
        default: literal(c); break;
        }
    }
    m_inputMask = qt + QLatin1Char(';') + m_blank;
}

QString TEditMask::storedValue(const QString& shown) const
{
    if (isEmpty())
        return shown;
    // Literals after the last filled slot are not part of a value ("46201-").
    int lastFilled = -1;
    for (int i = 0; i < shown.size() && i < m_positions.size(); ++i) {
        if (!m_positions.at(i).literal && shown.at(i) != m_blank)
            lastFilled = i;
    }
    QString out;
    for (int i = 0; i <= lastFilled; ++i) {
        const QChar c = shown.at(i);
        const bool literal = m_positions.at(i).literal;
        if (literal ? !m_storeLiterals : c == m_blank)
            continue;
        out += c;
    }
    // Text beyond the mask (none from a masked edit) is kept as typed.
    if (shown.size() > m_positions.size())
        out += shown.mid(m_positions.size());
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

} // namespace raz
