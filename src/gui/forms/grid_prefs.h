#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

class TMoxIniFile;

// A list grid's columns as "userprefs.ini" keeps them, one section per window,
// one line per column in display order:
//   <field>=<width>;<sort mark>;<title>;;F
// where the sort mark is "A" (ascending sort column), "D" (descending) or empty.
class TGridPrefs {
public:
    struct Column {
        QString field;
        QString title;
        int width = 64;
    };
    struct Layout {
        QList<Column> columns;
        QString sortField; // empty: none
        bool descending = false;
    };

    // The narrowest column a layout gives.
    static constexpr int MinWidth = 10;

    // Reads "name=value" lines. Lines with a blank key are skipped; a width
    // that is not a number gives 10, a width below 10 becomes 10.
    static Layout parse(const QStringList& lines);
    // The lines of a layout (titles as given).
    static QStringList format(const Layout& layout);
    // One line's value.
    static QString value(int width, const QString& mark, const QString& title);

    // The section's lines, and writing them back (the section erased first).
    static QStringList read(const TMoxIniFile& ini, const QString& section);
    static void write(TMoxIniFile& ini, const QString& section, const QStringList& lines);
};

} // namespace raz
