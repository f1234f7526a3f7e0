/*
 * Gives the deal-selection list its import and delete behaviour, and answers the import windows
 * without user input. Subclasses of TDealSelection supply importControls and deleteControls, and
 * each row method calls its hook once per button press.
 */
#include "imports/import_dialogs.h"

#include <algorithm>

namespace raz {

void TDealSelection::importRows(const QList<int>& indexes)
{
    QStringList controls;
    for (int i : indexes) {
        if (i < 0 || i >= m_rows.size())
            continue;
        m_rows[i].status = QStringLiteral("Pending");
        controls << m_rows[i].control;
    }
    // importControls runs once for all valid rows; a row becomes Successful only if its control
    // number comes back.
    const QStringList imported = importControls(controls);
    for (int i : indexes) {
        if (i < 0 || i >= m_rows.size() || m_rows[i].status != QLatin1String("Pending"))
            continue;
        m_rows[i].status = imported.contains(m_rows[i].control) ? QStringLiteral("Successful") : QStringLiteral("Failed");
    }
}

void TDealSelection::deleteRows(QList<int> indexes)
{
    // Descending, de-duplicated indexes keep each removeAt from shifting rows still to be removed.
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    QStringList controls;
    for (int i : indexes) {
        if (i < 0 || i >= m_rows.size())
            continue;
        controls << m_rows[i].control;
        m_rows.removeAt(i);
    }
    deleteControls(controls);
}

void AutomaticImportDialogs::selectDeals(TDealSelection& selection)
{
    QList<int> all;
    for (int i = 0; i < selection.rows().size(); ++i)
        all << i;
    selection.importRows(all);
}

bool AutomaticImportDialogs::directRequest(const QString& searchField,
                                           const std::function<void(const TDirectImportRequest&)>& fetch)
{
    if (directNumbers.isEmpty())
        return false;
    // The preset field overrides the caller's, and no progress callback is passed.
    fetch({directSearchField.isEmpty() ? searchField : directSearchField, directNumbers, {}});
    return true;
}

} // namespace raz
