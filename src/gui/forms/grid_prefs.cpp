/*
 * Converts between a grid layout and the "name=value" lines of a preferences section, and reads or
 * rewrites that section through TMoxIniFile; value builds the right-hand side of one line for both
 * format and saved widths.
 */
#include "gui/forms/grid_prefs.h"

#include "app/mox_ini_file.h"

namespace raz {

TGridPrefs::Layout TGridPrefs::parse(const QStringList& lines)
{
    Layout layout;
    for (const QString& line : lines) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        if (key.isEmpty())
            continue;
        // A line without "=" has no parts, so its width falls to MinWidth and its title is empty;
        // "Name=120;D;Customer;;F" gives field Name, width 120, title "Customer", sorted
        // descending.
        const QStringList parts = eq < 0 ? QStringList() : line.mid(eq + 1).split(QLatin1Char(';'));
        Column c;
        c.field = key;
        bool ok = false;
        const int width = parts.value(0).trimmed().toInt(&ok);
        c.width = ok ? std::max(width, MinWidth) : MinWidth;
        c.title = parts.value(2);
        const QString mark = parts.value(1).trimmed().toUpper();
        // When several lines carry a mark, the last one read sets the sort.
        if (mark == QLatin1String("A") || mark == QLatin1String("D")) {
            layout.sortField = key;
            layout.descending = mark == QLatin1String("D");
        }
        layout.columns << c;
    }
    return layout;
}

QString TGridPrefs::value(int width, const QString& mark, const QString& title)
{
    return QStringLiteral("%1;%2;%3;;F").arg(width).arg(mark, title);
}

QStringList TGridPrefs::format(const Layout& layout)
{
    QStringList out;
    for (const Column& c : layout.columns) {
        QString mark;
        // Only the column matching the sort field, ignoring case, gets a mark, so a sort field
        // that is not among the columns is not written.
        if (!layout.sortField.isEmpty() && c.field.compare(layout.sortField, Qt::CaseInsensitive) == 0)
            mark = layout.descending ? QStringLiteral("D") : QStringLiteral("A");
        out << c.field + QLatin1Char('=') + value(c.width, mark, c.title);
    }
    return out;
}

QStringList TGridPrefs::read(const TMoxIniFile& ini, const QString& section)
{
    return ini.readSection(section);
}

void TGridPrefs::write(TMoxIniFile& ini, const QString& section, const QStringList& lines)
{
    // Erasing first drops keys that are no longer in the list, so the section ends up holding just
    // the given lines.
    ini.eraseSection(section);
    for (const QString& line : lines) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        ini.writeText(line.left(eq), line.mid(eq + 1), section);
    }
}

} // namespace raz
