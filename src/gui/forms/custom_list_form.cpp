/*
 * A transaction list window: a grid over an SQL statement, a side panel that switches between a
 * current and an archive table, and a toolbar of New, Open, Delete, Print and Import. A concrete
 * window sets the statement and the two table names, calls openList, and fills in the hooks
 * OpenEntryWindow, RowReady, ViewChanged and the print checks. Every toolbar action runs through
 * guarded, which refreshes the action enabling afterwards. The grid layout is saved once, at
 * close; column widths are also saved whenever the window loses activation before that.
 */
#include "gui/forms/custom_list_form.h"

#include "app/programmer_flags.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/sql_list_model.h"
#include "gui/app/availability.h"
#include "gui/forms/form_actions.h"
#include "gui/forms/link_menu.h"
#include "gui/forms/list_panel.h"
#include "gui/forms/search_bar.h"
#include "gui/forms/sql_grid.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

namespace raz {

TCustomListForm::TCustomListForm(const QString& name, QWidget* parent)
    : TCustomChildForm(parent), m_panel(new TListPanel(this)), m_nav(new QWidget(this)), m_toolBar(new QToolBar(this))
{
    setObjectName(name);
    // Developer switches are read once, here; changing them later has no effect on an open window.
    m_gridShowAll = programmerFlag(QStringLiteral("gridshowall"));
    m_ddvFeedback = programmerFlag(QStringLiteral("ddvFeedback"));
    m_alwaysCanSend = programmerFlag(QStringLiteral("alwayscansend"));

    // Side panel: the view.
    m_nav->setObjectName(QStringLiteral("pnlNav"));
    auto* navLayout = new QVBoxLayout(m_nav);
    navLayout->setContentsMargins(2, 2, 2, 2);
    auto* view = new QGroupBox(QStringLiteral("View"), m_nav);
    view->setObjectName(QStringLiteral("rgView"));
    auto* viewLayout = new QVBoxLayout(view);
    m_rbCurrent = new QRadioButton(QStringLiteral("Current"), view);
    m_rbCurrent->setObjectName(QStringLiteral("rbCurrent"));
    m_rbArchive = new QRadioButton(QStringLiteral("Archive"), view);
    m_rbArchive->setObjectName(QStringLiteral("rbArchive"));
    m_rbCurrent->setChecked(true);
    viewLayout->addWidget(m_rbCurrent);
    viewLayout->addWidget(m_rbArchive);
    navLayout->addWidget(view);
    navLayout->addStretch(1);
    // Only Archive is connected: the two radio buttons share a parent and are auto-exclusive, so
    // checking Current also unchecks Archive and calls setArchiveView(false).
    connect(m_rbArchive, &QRadioButton::toggled, this, [this](bool on) { guarded([this, on] { setArchiveView(on); }); });

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_nav);
    body->addWidget(m_panel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addLayout(body, 1);

    buildToolBar();
    connect(m_panel, &TListPanel::selectionChanged, this, &TCustomListForm::updateActions);
    // A double click opens only while Open is enabled, that is, outside the archive view and with
    // a selection.
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] {
        if (m_actOpen->isEnabled())
            m_actOpen->trigger();
    });
    // The filter handles two things: selecting a row when the grid gets focus, and the Delete key.
    grid()->installEventFilter(this);
}

TCustomListForm::~TCustomListForm() = default;

void TCustomListForm::buildToolBar()
{
    using formactions::make;
    m_actNew = make(this, QStringLiteral("actNew"), QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")));
    m_actOpen = make(this, QStringLiteral("actOpen"), QStringLiteral("&Open"), QKeySequence(QStringLiteral("Ctrl+O")));
    m_actDelete = make(this, QStringLiteral("actDelete"), QStringLiteral("&Delete"), QKeySequence(QStringLiteral("Ctrl+D")));
    m_actPrint = make(this, QStringLiteral("actPrint"), QStringLiteral("&Print"), QKeySequence(QStringLiteral("Ctrl+P")));
    m_actImport = make(this, QStringLiteral("actImport"), QStringLiteral("Import"), QKeySequence(QStringLiteral("Ctrl+I")));
    // Find is not put on the toolbar; its shortcut only moves the focus to the search bar's term
    // box.
    m_actFind = make(this, QStringLiteral("actFind"), QStringLiteral("Find"), QKeySequence(QStringLiteral("Ctrl+S")));
    const auto right = formactions::fillToolBar(this, m_toolBar, {m_actNew, m_actOpen, m_actDelete, m_actPrint, m_actImport});
    m_actLinks = right.links;
    m_actHelp = right.help;
    m_actExit = right.exit;
    m_linkMenu = right.menu;

    connect(m_actNew, &QAction::triggered, this, [this] { guarded([this] { New(); }); });
    connect(m_actOpen, &QAction::triggered, this, [this] { guarded([this] { Open(); }); });
    connect(m_actDelete, &QAction::triggered, this, [this] { guarded([this] { DeleteSelected(); }); });
    connect(m_actPrint, &QAction::triggered, this, [this] { guarded([this] { PrintSelected(); }); });
    // Both steps share one guarded body, so an exception from ImportRun means AfterImport never
    // runs.
    connect(m_actImport, &QAction::triggered, this, [this] {
        guarded([this] {
            ImportRun();
            AfterImport();
        });
    });
    connect(m_actFind, &QAction::triggered, this, [this] { m_panel->searchBar()->termBox()->setFocus(); });
}

void TCustomListForm::guarded(const std::function<void()>& body)
{
    formactions::guarded(body);
    // Runs after every action body so the enabling reflects the new selection and view.
    updateActions();
}

TSqlGrid* TCustomListForm::grid() const
{
    return m_panel->grid();
}

TSqlListModel& TCustomListForm::model() const
{
    return m_panel->model();
}

QWidget* TCustomListForm::viewGroup() const
{
    // The View group box is the radio buttons' parent.
    return m_rbCurrent->parentWidget();
}

void TCustomListForm::setBaseStatement(const QString& databaseName, const QString& sql)
{
    m_panel->setStatement(databaseName, sql);
}

void TCustomListForm::setViewTables(const QString& current, const QString& archive)
{
    m_currentTable = current;
    m_archiveTable = archive;
}

void TCustomListForm::openList()
{
    m_panel->loadLayout(objectName(), m_gridShowAll);
    // Without a statement the layout is still loaded, but no query is built.
    if (m_panel->hasStatement())
        m_panel->rebuildStatement();
    updateActions();
}

void TCustomListForm::OpenEntryWindow(const std::optional<QStringList>&) {}

// In the base every selected key is sent as KEY=FALSE, so no entry starts ticked.
bool TCustomListForm::RowReady(int) const
{
    return false;
}

void TCustomListForm::ViewChanged(bool) {}

bool TCustomListForm::PrintEnabled() const
{
    return grid()->selectedCount() > 0;
}

QString TCustomListForm::PrintUnavailableReason() const
{
    return QStringLiteral("Select the transactions to print first");
}

void TCustomListForm::New()
{
    grid()->clearSelection();
    // nullopt tells the entry window to start a new record instead of loading a work list.
    OpenEntryWindow(std::nullopt);
}

// Collects one KEY=TRUE/FALSE pair per distinct key in the key column, in selection order.
// Example: if rows 2 and 5 both hold key A17 and row 2 is ready, the result is just "A17=TRUE";
// row 5 is skipped.
QStringList TCustomListForm::selectedPairs() const
{
    QStringList pairs;
    QStringList seen;
    for (int row : grid()->selectedRowNumbers()) {
        const QString key = model().displayText(row, m_keyColumn);
        if (seen.contains(key))
            continue;
        seen << key;
        pairs << key + (RowReady(row) ? QStringLiteral("=TRUE") : QStringLiteral("=FALSE"));
    }
    return pairs;
}

void TCustomListForm::Open()
{
    const QStringList pairs = selectedPairs();
    if (!pairs.isEmpty())
        OpenEntryWindow(pairs);
}

void TCustomListForm::setArchiveView(bool archive)
{
    // The early return and the signal blockers stop the radio-button updates below from
    // re-entering through the toggled connection.
    if (archive == m_archive)
        return;
    m_archive = archive;
    {
        const QSignalBlocker a(m_rbArchive), c(m_rbCurrent);
        m_rbArchive->setChecked(archive);
        m_rbCurrent->setChecked(!archive);
    }
    // The active table name is replaced literally and case-insensitively anywhere in the base
    // statement. Example: with current TX and archive TX_ARC, switching to archive turns "select *
    // from tx" into "select * from TX_ARC". With an empty source name the statement is passed on
    // unchanged.
    const QString from = archive ? m_currentTable : m_archiveTable;
    const QString to = archive ? m_archiveTable : m_currentTable;
    QString base = m_panel->baseStatement();
    if (!from.isEmpty())
        base.replace(QRegularExpression(QRegularExpression::escape(from), QRegularExpression::CaseInsensitiveOption), to);
    m_panel->replaceBaseStatement(base);
    // The old selection referred to rows of the other table, so it is cleared before the hook
    // runs.
    grid()->clearSelection();
    ViewChanged(archive);
    updateActions();
}

void TCustomListForm::refreshList()
{
    if (m_panel->hasStatement())
        m_panel->rebuildStatement();
    updateActions();
}

void TCustomListForm::updateActions()
{
    const int selected = grid()->selectedCount();
    // The archive view is read-only: New, Open and Delete are disabled and Import is hidden.
    m_actNew->setEnabled(!m_archive);
    m_actOpen->setEnabled(!m_archive && selected > 0);
    m_actDelete->setEnabled(!m_archive && selected > 0);
    setAvailable(m_actPrint, PrintEnabled(), PrintUnavailableReason());
    m_actImport->setVisible(!m_archive);
    // Select all stays enabled while any row is unselected; Deselect all needs more than one
    // selected row.
    m_panel->actSelectAll()->setEnabled(selected < model().rowCount());
    m_panel->actDeselectAll()->setEnabled(selected > 1);
}

void TCustomListForm::showEvent(QShowEvent* event)
{
    TCustomChildForm::showEvent(event);
    // Everything below runs only on the first show.
    if (m_shown)
        return;
    m_shown = true;
    // If the panel closes the window for lack of a statement, the preset search column is not
    // applied.
    if (m_panel->closeWithoutStatement(this))
        return;
    if (!m_presetSearch.isEmpty())
        m_panel->searchBar()->setColumnField(m_presetSearch);
}

void TCustomListForm::closeEvent(QCloseEvent* event)
{
    // m_saved makes the layout save happen once even if close is attempted again. A save error is
    // only reported, and closing goes on.
    if (!m_saved) {
        m_saved = true;
        try {
            m_panel->saveLayout();
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
        }
    }
    TCustomChildForm::closeEvent(event);
}

void TCustomListForm::changeEvent(QEvent* event)
{
    TCustomChildForm::changeEvent(event);
    // Widths are saved only between the first show and the final layout save.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_shown && !m_saved)
        m_panel->saveWidths(false);
}

bool TCustomListForm::eventFilter(QObject* watched, QEvent* event)
{
    // Tabbing into the list selects the row under the cursor, so Open and
    // Delete work at once from the keyboard.
    if (watched == grid() && event->type() == QEvent::FocusIn && grid()->model()->rowCount() > 0
        && !grid()->selectionModel()->hasSelection()) {
        // The current row is used if there is one, otherwise row 0; nothing happens if the grid
        // already has a selection.
        const int row = grid()->currentIndex().isValid() ? grid()->currentIndex().row() : 0;
        grid()->selectRow(row);
    }
    if (watched == grid() && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (m_actDelete->isEnabled())
            m_actDelete->trigger();
        // The Delete key is consumed even when Delete is disabled, so the grid never handles it
        // itself.
        return true;
    }
    return TCustomChildForm::eventFilter(watched, event);
}

} // namespace raz
