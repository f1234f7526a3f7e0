/*
 * Shows a TDealSelection's deals as a grid of control, name, VIN and status, and imports or
 * deletes the selected rows. The rows come from the selection; after each import or delete, fill
 * rewrites the grid from the selection's rows. Import and Delete are enabled only while at least
 * one row is selected.
 */
#include "gui/imports/dlg_import_registration.h"

#include "imports/import_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace raz {

TdlgImportRegistration::TdlgImportRegistration(TDealSelection& selection, QWidget* parent)
    : TCustomDialogForm(parent), m_selection(selection), m_toolBar(new QToolBar(this)), m_grid(new QTableWidget(this))
{
    setObjectName(QStringLiteral("dlgImportRegistration"));
    setWindowTitle(QStringLiteral("Import Registration"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_actImport = m_toolBar->addAction(QStringLiteral("&Import"), this, &TdlgImportRegistration::importSelected);
    m_actImport->setObjectName(QStringLiteral("actImport"));
    m_actImport->setShortcut(QKeySequence(QStringLiteral("Alt+I")));
    m_actDelete = m_toolBar->addAction(QStringLiteral("&Delete"), this, &TdlgImportRegistration::deleteSelected);
    m_actDelete->setObjectName(QStringLiteral("actDelete"));
    m_actDelete->setShortcut(QKeySequence(QStringLiteral("Alt+D")));
    // Exit accepts the dialog. The work already done on the selection stands.
    m_actExit = m_toolBar->addAction(QStringLiteral("E&xit"), this, &QDialog::accept);
    m_actExit->setObjectName(QStringLiteral("actExit"));
    m_actExit->setShortcut(QKeySequence(QStringLiteral("Alt+X")));

    m_grid->setObjectName(QStringLiteral("grdDeals"));
    m_grid->setColumnCount(4);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Control"), QStringLiteral("Name"), QStringLiteral("VIN"), QStringLiteral("Status")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    // Row height follows the font plus a small margin.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &TdlgImportRegistration::updateActions);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    // Filled before the columns are sized and the first row is selected, so there are rows to
    // select.
    fill();
    const QFontMetrics fm = m_grid->fontMetrics();
    // Column widths are measured from sample strings in the grid's font. The last column stretches
    // to the remaining room.
    m_grid->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("WWWWWWWW")) + 16);
    m_grid->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("VAN BUREN, ISABEL MARIE")) + 16);
    m_grid->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("WWWWWWWWWWWWWWWWW")) + 16);
    resize(fm.horizontalAdvance(QLatin1Char('W')) * 60, fm.height() * 24);
    if (m_grid->rowCount() > 0)
        m_grid->selectRow(0);
    m_grid->setFocus();
    updateActions();
}

void TdlgImportRegistration::fill()
{
    const QList<TDealSelection::Row>& rows = m_selection.rows();
    // Existing items are reused and only missing cells get a new item. When the selection has
    // fewer rows, setRowCount drops the extra rows.
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const TDealSelection::Row& r = rows[i];
        const QString cells[] = {r.control, r.name, r.vin, r.status};
        for (int c = 0; c < 4; ++c) {
            auto* item = m_grid->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(i, c, item);
            }
            item->setText(cells[c]);
        }
    }
}

QList<int> TdlgImportRegistration::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    // Sorted ascending, in grid order rather than the order in which the rows were clicked.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TdlgImportRegistration::updateActions()
{
    const bool any = !selectedRows().isEmpty();
    for (QAction* a : {m_actImport, m_actDelete}) {
        a->setEnabled(any);
        a->setToolTip(any ? QString() : QStringLiteral("Select one or more deals first"));
    }
}

void TdlgImportRegistration::importSelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Every cell exists once fill has run, so the status item can be written directly. "Pending"
    // shows for the rows taken until the grid is refilled.
    for (int r : rows)
        m_grid->item(r, 3)->setText(QStringLiteral("Pending"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_selection.importRows(rows);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        fill();
        throw;
    }
    QApplication::restoreOverrideCursor();
    fill();
}

void TdlgImportRegistration::deleteSelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    m_selection.deleteRows(rows);
    fill();
    // The delete changes the rows and the selection, so the actions are re-checked.
    updateActions();
}

} // namespace raz
