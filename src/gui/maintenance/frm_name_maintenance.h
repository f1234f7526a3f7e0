#pragma once

#include "gui/forms/custom_data_entry_form.h"

#include <QColor>

class QFormLayout;
class QToolButton;

namespace raz {

class TdmDDV;
class TSqlListModel;

// "Name Maintenance": the base of the lienholder and owner windows. It adds
// "&Favorites" (Add, Remove): every selected row without failing fields gets
// Favorite "Y" or loses it; favourite rows are painted RGB 255, 239, 213.
class TfrmNameMaintenance : public TCustomDataEntryForm {
    Q_OBJECT
public:
    static QColor favoriteColor() { return QColor(255, 239, 213); }
    static bool isFavorite(const TSqlListModel& model, int row);

    TfrmNameMaintenance(const QString& name, QWidget* parent = nullptr);

    // Marks the selected rows (Add: on, Remove: off); returns how many were marked.
    int markFavorites(bool on);
    QToolButton* favoritesButton() const { return m_favorites; }

protected:
    // The edit area's form with a heading group.
    QFormLayout* editForm(const QString& heading);
    // Favourite rows in their colour; call once the grid exists.
    void paintFavorites();

private:
    QToolButton* m_favorites;
};

} // namespace raz
