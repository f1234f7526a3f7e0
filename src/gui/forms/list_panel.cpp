/*
 * Joins a TSearchBar and a TSqlGrid: loadLayout feeds the section's layout to the grid and the
 * column chooser, setStatement and rebuildStatement run the query through the grid's model, and
 * saveLayout or saveWidths write the grid's state back to "userprefs.ini". Search changes become
 * model filters, grid sort changes update the running statement text, and the panel's own context
 * menu pops up over the grid. loadLayout and setStatement come before rebuildStatement, whose text
 * depends on the grid's sort.
 */
#include "gui/forms/list_panel.h"

#include "app/mox_ini_file.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/sql_list_model.h"
#include "gui/forms/search_bar.h"
#include "gui/forms/sql_grid.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace raz {

namespace {
std::unique_ptr<TMoxIniFile> userPrefs()
{
    // Each call returns a new file object owned by the caller.
    return app().namedIni(QStringLiteral("userprefs.ini"));
}
} // namespace

TListPanel::TListPanel(QWidget* parent)
    : QWidget(parent), m_search(new TSearchBar(this)), m_grid(new TSqlGrid(this)), m_menu(new QMenu(this))
{
    m_grid->setObjectName(QStringLiteral("grdList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_search);
    layout->addWidget(m_grid, 1);

    m_actSelectAll = m_menu->addAction(QStringLiteral("Select All Records"));
    m_actSelectAll->setObjectName(QStringLiteral("actSelectAll"));
    m_actDeselectAll = m_menu->addAction(QStringLiteral("Deselect All Records"));
    m_actDeselectAll->setObjectName(QStringLiteral("actDeselectAll"));
    m_actRemoveSort = m_menu->addAction(QStringLiteral("Remove Sort"));
    m_actRemoveSort->setObjectName(QStringLiteral("actRemoveSort"));
    connect(m_actSelectAll, &QAction::triggered, m_grid, &QTableView::selectAll);
    connect(m_actDeselectAll, &QAction::triggered, m_grid, &QTableView::clearSelection);
    connect(m_actRemoveSort, &QAction::triggered, m_grid, &TSqlGrid::removeSort);
    m_grid->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Context menu events arrive at the viewport and focus events at the grid itself, so both
    // carry the filter.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);

    connect(m_search, &TSearchBar::searchChanged, this, &TListPanel::search);
    connect(m_grid, &TSqlGrid::sortChanged, this, &TListPanel::sortChanged);
    // A move changes the column order, so every line is rewritten, not only the changed widths.
    connect(m_grid, &TSqlGrid::columnMoved, this, [this] { saveWidths(true); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TListPanel::selectionChanged);
    connect(&model(), &TSqlListModel::reloaded, this, &TListPanel::selectionChanged);
}

TSqlListModel& TListPanel::model() const
{
    return m_grid->listModel();
}

void TListPanel::loadLayout(const QString& section, bool showAll)
{
    m_section = section;
    m_showAll = showAll;
    m_created = TGridPrefs::read(*userPrefs(), section);
    TGridPrefs::Layout layout = TGridPrefs::parse(m_created);
    // "N/A" as the stored sort field means no sort.
    if (layout.sortField.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0)
        layout.sortField.clear();
    if (showAll) {
        m_grid->showAllColumns();
        m_grid->setSort(layout.sortField, layout.descending);
        m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    } else {
        m_grid->applyLayout(layout);
    }
    // A descending sort read from the preferences is written in capitals by statementText until
    // the user sorts in the window.
    m_upperDesc = layout.descending;
    m_noLayout = layout.columns.isEmpty();
    model().setEditable(showAll);
    m_search->setColumns(layout.columns);
}

void TListPanel::setStatement(const QString& databaseName, const QString& baseStatement)
{
    m_databaseName = databaseName;
    m_base = baseStatement;
}

void TListPanel::replaceBaseStatement(const QString& baseStatement)
{
    m_base = baseStatement;
    m_runningText.clear();
    rebuildStatement();
}

QString TListPanel::statementText() const
{
    const QString sort = m_grid->sortField();
    if (sort.isEmpty() || sort.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0)
        return m_base;
    // With base "select * from T" and a descending sort on Name from the preferences, the result
    // is "select * from T", a line break, then " order by Name DESC".
    QString direction;
    if (m_grid->sortDescending())
        direction = m_upperDesc ? QStringLiteral(" DESC") : QStringLiteral(" desc");
    return m_base + QStringLiteral("\n order by ") + sort + direction;
}

bool TListPanel::closeWithoutStatement(QWidget* window)
{
    if (hasStatement())
        return false;
    Prompt::current().error(QStringLiteral("QuerySource.DataSet undefined for ") + window->objectName());
    // The close is queued to the event loop instead of running inside the caller's showing.
    QTimer::singleShot(0, window, &QWidget::close);
    return true;
}

void TListPanel::rebuildStatement()
{
    TSqlListModel& m = model();
    const QString text = statementText();
    m.setDatabaseName(m_databaseName);
    // The model gets the base statement and the order separately; the combined text only decides
    // between reopening and refreshing.
    m.setStatement(m_base);
    m.setOrder(m_grid->sortField(), m_grid->sortDescending());
    if (text != m_runningText || !m.isOpen()) {
        m_runningText = text;
        m.open();
        // Without a layout the grid shows every column, and so does the chooser.
        if (m_showAll || m_noLayout)
            m_search->setColumns([&m] {
                // Each field of the opened statement becomes a chooser column titled by its own
                // name.
                QList<TGridPrefs::Column> all;
                for (const QString& f : m.fields())
                    all << TGridPrefs::Column{f, f, 64};
                return all;
            }());
    } else {
        m.refresh();
    }
}

void TListPanel::search(const QString& field, const QString& term)
{
    model().setSearch(field, term);
}

void TListPanel::sortChanged()
{
    // A sort chosen in the window is written " desc".
    m_upperDesc = false;
    // Storing the new text here makes the next rebuildStatement see no change and refresh instead
    // of reopening, since the grid has already passed the new order to the model.
    m_runningText = statementText();
}

void TListPanel::saveLayout()
{
    if (m_showAll || m_section.isEmpty())
        return;
    const QStringList lines = TGridPrefs::format(m_grid->currentLayout());
    // Lines that match those read at creation are not written, so an unchanged layout leaves the
    // file alone.
    if (lines == m_created)
        return;
    auto ini = userPrefs();
    TGridPrefs::write(*ini, m_section, lines);
}

void TListPanel::saveWidths(bool all)
{
    if (m_showAll || m_section.isEmpty())
        return;
    auto ini = userPrefs();
    const QStringList stored = TGridPrefs::read(*ini, m_section);
    const TGridPrefs::Layout current = m_grid->currentLayout();
    auto line = [](const TGridPrefs::Column& c) { return TGridPrefs::value(c.width, QString(), c.field); };
    // With stored Name=120 and Code=80 and Name now 150 wide, only "Name=150;;Name;;F" is written;
    // after a move, or with fewer grid columns than stored lines, the whole section is rewritten.
    if (all || current.columns.size() < stored.size()) {
        QStringList lines;
        for (const auto& c : current.columns)
            lines << c.field + QLatin1Char('=') + line(c);
        TGridPrefs::write(*ini, m_section, lines);
        return;
    }
    const TGridPrefs::Layout before = TGridPrefs::parse(stored);
    for (const auto& c : current.columns) {
        // A column with no stored line of the same field and width is written, so columns new to
        // the section are added too.
        bool same = false;
        for (const auto& s : before.columns)
            if (s.field.compare(c.field, Qt::CaseInsensitive) == 0 && s.width == c.width)
                same = true;
        if (!same)
            ini->writeText(c.field, line(c), m_section);
    }
}

bool TListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn)
        m_search->disableColumnChooser();
    if (watched == m_grid->viewport() && event->type() == QEvent::ContextMenu) {
        const int rows = model().rowCount();
        const int selected = m_grid->selectedCount();
        // Select All is enabled while some rows are unselected, Deselect All only when more than
        // one row is selected, and Remove Sort is shown only while a sort is set.
        m_actSelectAll->setEnabled(selected < rows);
        m_actDeselectAll->setEnabled(selected > 1);
        m_actRemoveSort->setVisible(!m_grid->sortField().isEmpty());
        m_menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Returning true consumes the event, so the grid's own context menu handling does not also
        // run.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace raz
