/*
 * Runs a maintenance window with three parts. A list panel's grid of every row sits in a vertical
 * splitter above an edit area, which is bound through one data source to the validation engine's
 * table. The non-blank Msg1 to Msg10 texts of the current record are listed below. Choosing a grid
 * row first posts any pending edit and then moves the table to that row's key; after each post or
 * delete the grid statement is rebuilt and the table's current record is reselected in the grid,
 * with m_syncing keeping that reselection from being taken as the user's choice. Toolbar
 * operations run through formactions::guarded and then refresh which actions are enabled. On the
 * first show the engine is attached, runs its init section and starts validating; closing asks
 * about unsaved changes, saves the grid layout and the edit-area flag, then stops the engine.
 */
#include "gui/forms/custom_data_entry_form.h"

#include "app/mox_ini_file.h"
#include "app/programmer_flags.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "data/sql_list_model.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/forms/form_actions.h"
#include "gui/forms/link_menu.h"
#include "gui/forms/list_panel.h"
#include "gui/forms/sql_grid.h"
#include "validation/cdv.h"

#include <QAction>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace raz {

// Every child widget is created with this form as its parent. The data source has no dataset until
// setEngine supplies the engine's table.
TCustomDataEntryForm::TCustomDataEntryForm(const QString& name, QWidget* parent)
    : TCustomChildForm(parent), m_panel(new TListPanel(this)), m_editArea(new QWidget(this)), m_errors(new QListWidget(this)),
      m_splitter(new QSplitter(Qt::Vertical, this)), m_toolBar(new QToolBar(this)), m_source(new TDataSource(this))
{
    setObjectName(name);
    // Read once here; openData hands it to the panel when it loads the grid layout.
    m_gridShowAll = programmerFlag(QStringLiteral("gridshowall"));
    m_source->setObjectName(QStringLiteral("dsMain"));
    m_editArea->setObjectName(QStringLiteral("pnlEdit"));
    m_errors->setObjectName(QStringLiteral("lbErrors"));
    // Capped at 80 pixels so the message list cannot take height from the splitter.
    m_errors->setMaximumHeight(80);
    m_splitter->setObjectName(QStringLiteral("splMain"));
    m_splitter->addWidget(m_panel);
    m_splitter->addWidget(m_editArea);
    // Neither the grid nor the edit area can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    // Stretch 1 gives all spare height to the splitter; the toolbar and the message list keep
    // their own heights.
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_errors);
    buildToolBar();

    // The grid's current row drives the table. rowChosen ignores the moves that selectRecordRow
    // makes itself.
    connect(m_panel->grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChosen(); });
    connect(m_panel, &TListPanel::selectionChanged, this, &TCustomDataEntryForm::updateActions);
    connect(m_source, &TDataSource::stateChanged, this, &TCustomDataEntryForm::updateActions);
    // Any data change, including a move to another record, rebuilds the message list.
    connect(m_source, &TDataSource::dataChanged, this, &TCustomDataEntryForm::ShowMessages);
    // Edits made through the data source reach the engine's field rules; before an engine is set,
    // nothing happens.
    connect(m_source, &TDataSource::fieldChanged, this, [this](TField* f) {
        if (TCDV* e = engine())
            e->FieldChanged(f, true);
    });
}

TCustomDataEntryForm::~TCustomDataEntryForm() = default;

void TCustomDataEntryForm::buildToolBar()
{
    using formactions::make;
    m_actNew = make(this, QStringLiteral("actNew"), QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")));
    m_actSave = make(this, QStringLiteral("actSave"), QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")));
    m_actCancel = make(this, QStringLiteral("actCancel"), QStringLiteral("C&ancel"), QKeySequence(QStringLiteral("Ctrl+A")));
    m_actDelete = make(this, QStringLiteral("actDelete"), QStringLiteral("&Delete"), QKeySequence(QStringLiteral("Ctrl+D")));
    m_actEditArea = make(this, QStringLiteral("actEditArea"), QStringLiteral("Hide &Edit"));
    m_actEditArea->setCheckable(true);
    // fillToolBar adds these five actions and returns the right-hand exit action and link menu,
    // which are kept for later.
    const auto right = formactions::fillToolBar(this, m_toolBar, {m_actNew, m_actSave, m_actCancel, m_actDelete, m_actEditArea});
    m_actExit = right.exit;
    m_linkMenu = right.menu;
    // Each operation runs inside guarded, so the enabled state of the buttons is recomputed after
    // it.
    connect(m_actNew, &QAction::triggered, this, [this] { guarded([this] { New(); }); });
    connect(m_actSave, &QAction::triggered, this, [this] { guarded([this] { Save(); }); });
    connect(m_actCancel, &QAction::triggered, this, [this] { guarded([this] { Cancel(); }); });
    connect(m_actDelete, &QAction::triggered, this, [this] { guarded([this] { Delete(); }); });
    // Uses toggled rather than triggered. setEditAreaHidden blocks this action's signals while it
    // syncs the check, so the two cannot call each other in a loop.
    connect(m_actEditArea, &QAction::toggled, this, &TCustomDataEntryForm::setEditAreaHidden);
}

void TCustomDataEntryForm::guarded(const std::function<void()>& body)
{
    // updateActions runs after formactions::guarded returns, so the buttons follow whatever state
    // the operation left behind.
    formactions::guarded(body);
    updateActions();
}

TSqlGrid* TCustomDataEntryForm::grid() const
{
    return m_panel->grid();
}

TSqlListModel& TCustomDataEntryForm::model() const
{
    return m_panel->model();
}

void TCustomDataEntryForm::setQuerySource(const QString& databaseName, const QString& sql)
{
    m_panel->setStatement(databaseName, sql);
}

void TCustomDataEntryForm::setEngine(TCDV* engine)
{
    // A null engine detaches the data source. UniqueConnection stops a repeated call with the same
    // engine from connecting validationChanged twice.
    m_engine = engine;
    m_source->setDataSet(engine ? engine->Table() : nullptr);
    if (engine)
        connect(engine, &TCDV::validationChanged, this, &TCustomDataEntryForm::updateActions, Qt::UniqueConnection);
    updateActions();
}

TCDV* TCustomDataEntryForm::engine() const
{
    // m_engine is a QPointer that only setEngine fills, so this cast yields null once the engine
    // has been destroyed.
    return static_cast<TCDV*>(m_engine.data());
}

TDataSet* TCustomDataEntryForm::table() const
{
    return m_source->dataSet();
}

QString TCustomDataEntryForm::initSection() const
{
    // Without an explicit section, a form named frmOwners runs the section "INIT frmOwners".
    return m_initSection.isEmpty() ? QStringLiteral("INIT ") + objectName() : m_initSection;
}

QString TCustomDataEntryForm::optionsSection() const
{
    // For example, a form named frmOwners keeps its preferences in section "frmOwnersOptions".
    return objectName() + QStringLiteral("Options");
}

void TCustomDataEntryForm::openData()
{
    // Order matters: the grid layout and the edit-area preference come first, then the statement
    // is rebuilt and the table opened. Only then can the grid row of the table's current record be
    // selected.
    m_panel->loadLayout(objectName(), m_gridShowAll);
    const auto prefs = app().namedIni(QStringLiteral("userprefs.ini"));
    // When the key is missing, the default false leaves the edit area shown.
    setEditAreaHidden(prefs->readFlag(QStringLiteral("HideEditArea"), false, optionsSection()));
    if (m_panel->hasStatement())
        m_panel->rebuildStatement();
    if (TDataSet* t = table(); t && !t->active())
        t->open();
    selectRecordRow();
    updateActions();
}

// ---------------------------------------------------------------- grid and record

void TCustomDataEntryForm::rowChosen()
{
    // Set while selectRecordRow moves the grid itself; those moves must not move the table back.
    if (m_syncing)
        return;
    TDataSet* t = table();
    const qint64 key = model().keyAt(grid()->currentIndex().row());
    // Nothing happens without an open table, for a row with a negative key, or when the row
    // already is the current record, as after a reselect.
    if (!t || !t->active() || key < 0 || key == t->bookmark())
        return;
    guarded([&] {
        try {
            // Posting comes first so that a failing post stops the move: the exception skips
            // gotoBookmark and goes on to guarded.
            postPending();
        } catch (...) {
            // The record that failed stays current in the grid too.
            selectRecordRow();
            throw;
        }
        // The validated dataset suspends its engine while it moves and validates the new record.
        t->gotoBookmark(key);
    });
}

void TCustomDataEntryForm::selectRecordRow()
{
    TDataSet* t = table();
    if (!t || !t->active())
        return;
    // A negative row means the current record has no grid row, and the grid is then left where it
    // is.
    const int row = model().rowOfKey(t->bookmark());
    m_syncing = true;
    if (row >= 0)
        grid()->setCurrentIndex(model().index(row, std::max(0, grid()->currentIndex().column())));
    m_syncing = false;
}

void TCustomDataEntryForm::reloadKeepingRecord()
{
    // Rebuilding refreshes the grid's rows after a post or delete. The table's current record is
    // then found again by its key.
    if (m_panel->hasStatement())
        m_panel->rebuildStatement();
    selectRecordRow();
}

void TCustomDataEntryForm::postPending()
{
    TDataSet* t = table();
    if (!t || !t->active())
        return;
    // The bound controls' values are pushed into the table before the edit-mode check, so the post
    // sees what is on screen.
    TFieldDataLink::updateRecords(t);
    if (t->inEditMode()) {
        t->post();
        // Reached only after a successful post. A throwing post skips the reload and leaves the
        // grid as it was.
        reloadKeepingRecord();
    }
}

void TCustomDataEntryForm::ShowMessages()
{
    // Emptied first, so a closed or empty table leaves the list blank.
    m_errors->clear();
    TDataSet* t = table();
    if (!t || !t->active() || t->isEmpty())
        return;
    // Fields Msg1 to Msg10 are checked in order and absent or blank ones are skipped. For example,
    // with only Msg2 and Msg7 filled the list has two lines, Msg2's first.
    for (int i = 1; i <= 10; ++i)
        if (const TField* f = t->findField(QStringLiteral("Msg%1").arg(i)); f && !f->asString().trimmed().isEmpty())
            m_errors->addItem(f->asString());
}

// ---------------------------------------------------------------- operations

void TCustomDataEntryForm::New()
{
    TDataSet* t = table();
    if (!t)
        return;
    // A pending edit is posted first; if that throws, nothing is appended.
    postPending();
    t->append();
    // A new record needs the edit area, so a hidden one is shown and the action's check follows.
    if (editAreaHidden())
        setEditAreaHidden(false);
    showFirstEditPage();
    // The blank record is validated at once, so the engine's judgement covers it straight away.
    if (engine())
        engine()->ValidateRecord();
}

void TCustomDataEntryForm::showFirstEditPage()
{
    // Looks for a page control anywhere under the edit area. With none, or with no visible page (a
    // negative index), the page is left unchanged.
    if (auto* pages = m_editArea->findChild<TCDVPageControl*>()) {
        const int first = pages->firstVisiblePage();
        if (first >= 0)
            pages->setCurrentIndex(first);
    }
}

bool TCustomDataEntryForm::canNew() const
{
    return table() != nullptr;
}

bool TCustomDataEntryForm::canSave() const
{
    TDataSet* t = table();
    // Needs a table in edit mode and, when there is an engine, a true GetErrors(nullptr). Without
    // an engine, any edit may be saved.
    return t && t->inEditMode() && (!engine() || engine()->GetErrors(nullptr));
}

void TCustomDataEntryForm::Save()
{
    // Checked again here so that a direct call follows the same rule as the button.
    if (!canSave())
        return;
    postPending();
}

void TCustomDataEntryForm::Cancel()
{
    TDataSet* t = table();
    if (t && t->inEditMode())
        t->cancel();
    // Reselects the grid row of whatever record is current after the cancel.
    selectRecordRow();
}

QString TCustomDataEntryForm::deleteQuestion() const
{
    const QString caption = windowTitle().trimmed();
    // For example, the caption "  Owners Maintenance " gives "Delete Owners?".
    return QStringLiteral("Delete ") + caption.section(QLatin1Char(' '), 0, 0) + QLatin1Char('?');
}

void TCustomDataEntryForm::Delete()
{
    TDataSet* t = table();
    if (!t || !t->active())
        return;
    QList<qint64> keys;
    // Takes the keys of every selected grid row. With no selection the current record is used,
    // unless the table is empty.
    for (int row : grid()->selectedRowNumbers())
        keys << model().keyAt(row);
    if (keys.isEmpty() && !t->isEmpty())
        keys << t->bookmark();
    if (keys.isEmpty())
        return;
    // The hook is checked before the question, so a window that refuses shows only its own
    // message.
    if (refuseDelete())
        return;
    // No is the default answer; anything but Yes leaves the table untouched.
    if (Prompt::current().ask(Prompt::Kind::Warning, deleteQuestion(), Prompt::Yes | Prompt::No, Prompt::No) != Prompt::Yes)
        return;
    // A pending edit is discarded, not posted, before the form moves through the keys.
    if (t->inEditMode())
        t->cancel();
    // Keys that gotoBookmark does not find are skipped, and the rest are still removed.
    for (qint64 key : keys)
        if (t->gotoBookmark(key))
            t->remove();
    // The selection is cleared before the reload, so row numbers from before the removal are not
    // kept.
    grid()->clearSelection();
    reloadKeepingRecord();
}

void TCustomDataEntryForm::setEditAreaHidden(bool hidden)
{
    m_editArea->setVisible(!hidden);
    {
        // Blocked so that setting the check does not emit toggled and call this method again.
        const QSignalBlocker block(m_actEditArea);
        m_actEditArea->setChecked(hidden);
    }
    // The label names the action a click will take next.
    m_actEditArea->setText(hidden ? QStringLiteral("Show &Edit") : QStringLiteral("Hide &Edit"));
}

bool TCustomDataEntryForm::editAreaHidden() const
{
    return m_editArea->isHidden();
}

void TCustomDataEntryForm::updateActions()
{
    // Recomputed after every operation and on each data-source state change, panel selection
    // change and engine validation change.
    TDataSet* t = table();
    const bool editing = t && t->inEditMode();
    m_actNew->setEnabled(canNew());
    m_actSave->setEnabled(canSave());
    m_actCancel->setEnabled(editing);
    // Delete needs an open table with at least one record.
    m_actDelete->setEnabled(t && t->active() && !t->isEmpty());
}

bool TCustomDataEntryForm::confirmClose()
{
    TDataSet* t = table();
    if (!t || !t->active())
        return true;
    // Bound controls' values are pushed first, so an edit still held in a control counts as a
    // change.
    TFieldDataLink::updateRecords(t);
    // Nothing to ask when the table is closed, not being edited, or being edited without changes.
    if (!t->inEditMode() || !t->modified())
        return true;
    // A valid record offers Yes to post, No to cancel or Cancel to stay, with Yes as the default.
    // A post that throws passes the exception to the caller.
    const bool valid = !engine() || engine()->GetErrors(nullptr);
    if (valid) {
        switch (Prompt::current().ask(Prompt::Kind::Question, QStringLiteral("Do you want to save changes?"),
                                      Prompt::Yes | Prompt::No | Prompt::Cancel, Prompt::Yes)) {
        case Prompt::Yes:
            t->post();
            return true;
        case Prompt::No:
            t->cancel();
            return true;
        default:
            return false;
        }
    }
    // An invalid record cannot be posted, so the only choices are to discard it and close, or to
    // stay (the default).
    if (Prompt::current().ask(Prompt::Kind::Question, QStringLiteral("Incomplete changes will not be saved.\r\nDo you want to exit anyway?"),
                              Prompt::Yes | Prompt::No, Prompt::No)
        == Prompt::Yes) {
        t->cancel();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- window

void TCustomDataEntryForm::showEvent(QShowEvent* event)
{
    TCustomChildForm::showEvent(event);
    // The work below runs on the first show only.
    if (m_shown)
        return;
    m_shown = true;
    // When closeWithoutStatement returns true, the engine is never attached, run or activated.
    if (m_panel->closeWithoutStatement(this))
        return;
    // The order is: attach the window, run its init section, activate the engine, then validate
    // the current record.
    if (TCDV* e = engine()) {
        e->AttachWindow(this);
        e->ExecuteSection(initSection());
        e->setActive(true);
        e->ValidateRecord();
    }
}

void TCustomDataEntryForm::closeEvent(QCloseEvent* event)
{
    // m_closing makes the confirm-and-save work happen once; any later close event goes straight
    // to the base class.
    if (!m_closing) {
        bool stay = false;
        try {
            // A RazError thrown inside confirmClose, for example by its post, is shown and keeps
            // the window open.
            stay = !confirmClose();
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
            stay = true;
        }
        if (stay) {
            event->ignore();
            return;
        }
        // Set before the preferences are saved, so changeEvent no longer saves widths once closing
        // has begun.
        m_closing = true;
        try {
            m_panel->saveLayout();
            // A failure to save preferences is reported but does not stop the close.
            app().namedIni(QStringLiteral("userprefs.ini"))->writeFlag(QStringLiteral("HideEditArea"), editAreaHidden(), optionsSection());
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
        }
        if (TCDV* e = engine())
            e->setActive(false);
    }
    TCustomChildForm::closeEvent(event);
}

void TCustomDataEntryForm::changeEvent(QEvent* event)
{
    TCustomChildForm::changeEvent(event);
    // Saves the column widths whenever the window loses activation after its first show, but not
    // during a close, when closeEvent saves the layout instead.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_shown && !m_closing)
        m_panel->saveWidths(false);
}

} // namespace raz
