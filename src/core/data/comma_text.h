#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// Comma text, as seed files, rule parameters and deal lines write it: items are
// separated by commas or by blanks (any character at or below the blank); an
// item in double quotes may hold blanks and commas, an inner double quote is
// doubled. Two commas in a row give an empty item, so does a trailing comma.
// Blanks around the separators are dropped.
QStringList parseCommaText(const QString& text);

// The comma text of items: an item holding a blank (or a character below it),
// a comma or a double quote is quoted with its inner quotes doubled. A single
// empty item is written as "" so that it reads back as one item.
QString toCommaText(const QStringList& items);

// A plain comma list (settings such as "FilterFields" or the menu layout):
// only commas separate entries; blanks belong to the entry they stand in.
// An empty text gives no entries.
QStringList splitCommaList(const QString& text);

} // namespace raz
