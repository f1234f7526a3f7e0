#pragma once

#include "gui/forms/grid_prefs.h"

#include <QTableView>

namespace raz {

class TSqlListModel;

// The grid of the list and maintenance windows: rows of a TSqlListModel,
// several selectable, columns from the window's preferences. Clicking a
// column title sorts by it (a new column ascending, the sort column again
// toggles); the sort runs in SQL.
class TSqlGrid : public QTableView {
    Q_OBJECT
public:
    explicit TSqlGrid(QWidget* parent = nullptr);

    TSqlListModel& listModel() const { return *m_model; }

    // Columns, widths and sort from a layout (the model is not reopened).
    void applyLayout(const TGridPrefs::Layout& layout);
    // Every column of the statement, as the statement gives them.
    void showAllColumns();
    // The columns as shown now: display order, widths, titles, sort.
    TGridPrefs::Layout currentLayout() const;

    QString sortField() const { return m_sortField; }
    bool sortDescending() const { return m_descending; }
    // Sorts by a field (empty: the statement's own order).
    void setSort(const QString& field, bool descending);
    // A click on a column title.
    void sortByColumn(int column);
    void removeSort();

    // Selected rows in ascending order.
    QList<int> selectedRowNumbers() const;
    int selectedCount() const;

Q_SIGNALS:
    void sortChanged();
    void columnMoved();

private:
    void showSortIndicator();

    TSqlListModel* m_model;
    QString m_sortField;
    bool m_descending = false;
};

} // namespace raz
