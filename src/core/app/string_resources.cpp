/*
 * Loads a table of numbered text strings from a UTF-8 file, one entry per line. Each load starts
 * from an empty table and problem list, so nothing from an earlier file remains.
 */
#include "app/string_resources.h"

#include <QFile>

namespace raz {

bool StringResources::load(const QString& path)
{
    m_loaded = false;
    m_strings.clear();
    m_problems.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        bool ok = false;
        // With no "=", or "=" first, the line is skipped. "12=Hello" stores "Hello" under 12. The
        // text keeps any blanks after "=". A repeated number overwrites the earlier text.
        const int number = eq > 0 ? line.left(eq).trimmed().toInt(&ok) : 0;
        if (!ok) {
            m_problems << QStringLiteral("%1, line %2: not a numbered string, skipped: %3").arg(path).arg(i + 1).arg(line);
            continue;
        }
        m_strings.insert(number, line.mid(eq + 1));
    }
    m_loaded = true;
    return true;
}

} // namespace raz
