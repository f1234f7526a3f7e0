/*
 * Shows a TSqlListModel that the grid creates and owns, as whole, multi-selectable rows. The grid
 * keeps the sort field and direction, hands them to the model's order and mirrors them in the
 * header indicator. Header clicks sort and header moves are passed on as columnMoved, while
 * applyLayout and currentLayout convert between the model's columns with their header widths and a
 * TGridPrefs layout.
 */
#include "gui/forms/sql_grid.h"

#include "data/sql_list_model.h"

#include <QHeaderView>

namespace raz {

TSqlGrid::TSqlGrid(QWidget* parent) : QTableView(parent), m_model(new TSqlListModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    // Interactive resizing stops at MinWidth, the same floor that parse uses.
    horizontalHeader()->setMinimumSectionSize(TGridPrefs::MinWidth);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TSqlGrid::sortByColumn);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TSqlGrid::columnMoved);
    // After every model reset the indicator is shown again from the kept sort.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TSqlGrid::showSortIndicator);
}

void TSqlGrid::applyLayout(const TGridPrefs::Layout& layout)
{
    QStringList fields, titles;
    for (const auto& c : layout.columns) {
        fields << c.field;
        titles << c.title;
    }
    m_model->setColumns(fields, titles);
    // Widths are set by index in the layout's order, the order in which the model's columns were
    // just set.
    for (int i = 0; i < layout.columns.size(); ++i)
        setColumnWidth(i, layout.columns[i].width);
    m_sortField = layout.sortField;
    m_descending = layout.descending;
    m_model->setOrder(m_sortField, m_descending);
    showSortIndicator();
}

void TSqlGrid::showAllColumns()
{
    m_model->setColumns({});
}

TGridPrefs::Layout TSqlGrid::currentLayout() const
{
    TGridPrefs::Layout layout;
    const QStringList fields = m_model->columnFields();
    const QHeaderView* header = horizontalHeader();
    // Header sections are walked in display order and mapped to model columns, so the layout
    // records the columns as the user has arranged them.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= fields.size())
            continue;
        TGridPrefs::Column c;
        c.field = fields[logical];
        c.title = m_model->columnTitle(logical);
        c.width = columnWidth(logical);
        layout.columns << c;
    }
    layout.sortField = m_sortField;
    layout.descending = m_descending;
    return layout;
}

void TSqlGrid::setSort(const QString& field, bool descending)
{
    m_sortField = field;
    m_descending = descending;
    // The current record's key is read before reordering and looked up afterwards, so a record
    // that moves from row 3 to row 10 stays current and selected at row 10; if its key is not
    // found, only the cleared selection remains.
    const qint64 current = m_model->keyAt(currentIndex().row());
    m_model->setOrder(field, descending);
    // The selection goes; the record that was current stays current.
    clearSelection();
    if (const int row = m_model->rowOfKey(current); row >= 0) {
        // The current column is kept, and column 0 is used when there was no current index.
        setCurrentIndex(m_model->index(row, std::max(0, currentIndex().column())));
        selectRow(row);
    }
    showSortIndicator();
    Q_EMIT sortChanged();
}

void TSqlGrid::sortByColumn(int column)
{
    const QString field = m_model->columnFields().value(column);
    // A click on a column outside the model's fields does nothing.
    if (field.isEmpty())
        return;
    // Clicking the sorted column flips its direction, so Name ascending becomes Name descending;
    // any other column starts ascending.
    if (field.compare(m_sortField, Qt::CaseInsensitive) == 0)
        setSort(field, !m_descending);
    else
        setSort(field, false);
}

void TSqlGrid::removeSort()
{
    setSort(QString(), false);
}

void TSqlGrid::showSortIndicator()
{
    const int column = int(m_model->columnFields().indexOf(m_sortField));
    QHeaderView* header = horizontalHeader();
    // The indicator is hidden when no sort is set or when the sort field is not one of the
    // columns.
    header->setSortIndicatorShown(column >= 0 && !m_sortField.isEmpty());
    if (column >= 0)
        header->setSortIndicator(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QList<int> TSqlGrid::selectedRowNumbers() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            rows << row;
    // Sorting and removing duplicates lists each selected row once, in ascending order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int TSqlGrid::selectedCount() const
{
    int n = 0;
    if (selectionModel())
        for (const QItemSelectionRange& r : selectionModel()->selection())
            n += r.height();
    return n;
}

} // namespace raz
