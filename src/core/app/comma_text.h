#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// The one reader and writer of comma text, the list form of the rule profile,
// the combo-list file, the seed files and the project settings.
//
// Two rules split a text:
//   Blanks  commas and blanks (any character up to ' ') both separate
//           unquoted items; "a b,c" is three items. Two commas in a row give an
//           empty item, and so does a comma at the very end.
//   Plain   only commas separate; blanks inside an item belong to it ("A B,C"
//           is two items), blanks around an item are dropped and empty items
//           are left out.
// Under both rules a double-quoted item may hold commas and blanks, and a
// doubled quote inside it stands for one quote.
enum class CommaRule { Blanks, Plain };

QStringList parseCommaText(const QString& text, CommaRule rule = CommaRule::Blanks);

// Joins items so that parseCommaText(..., Blanks) gives them back: an item
// holding a blank, a comma, a quote or a control character, and an empty
// item, is quoted.
QString toCommaText(const QStringList& items);

} // namespace raz
