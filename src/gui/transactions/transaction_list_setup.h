#pragma once

#include "gui/forms/grid_prefs.h"

namespace raz {

class TCDVTable;
class TCustomListForm;

// What the two transaction lists set up alike.
namespace transactionlist {

// "MOX Support" and "Calculate Fees" stay hidden in the transaction lists.
void hideUnusedLinks(TCustomListForm& list);
// The table's encrypted columns are shown (and searched) in clear.
void showDecrypted(TCustomListForm& list, const TCDVTable* table);
// A list opened for the first time on a station shows these columns (the
// window's "userprefs.ini" section is written once with them, sorted by sortField).
void ensureLayout(const QString& section, const QList<TGridPrefs::Column>& columns, const QString& sortField);

} // namespace transactionlist
} // namespace raz
