/*
 * Runs a work-list entry window. A list of control values, each with a tick, sits beside one entry
 * area that is bound through a data source to the validation engine's table; the current record's
 * control and status fields are shown above and its Msg1 to Msg10 texts below. Choosing a list
 * entry locates that control in the table while the engine is inactive. New appends a record under
 * a blank list entry, while Cancel, Remove and a refused new record drop entries, and an emptied
 * list closes the window. Transmit hands the ticked controls to TransmitControls and drops the
 * accepted ones. Each engine validation change re-judges readiness, the host lock and the field
 * explainer; a locked record makes the entry area read-only, and tabbing off either end of the
 * entry area moves to the next or prior record.
 */
#include "gui/forms/custom_entry_form.h"

#include "ui_custom_entry_form.h"

#include "app/company.h"
#include "app/programmer_flags.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/forms/field_explainer.h"
#include "gui/forms/form_actions.h"
#include "gui/forms/link_menu.h"
#include "gui/forms/send_result_dialog.h"
#include "transactions/host_requests.h"
#include "validation/cdv.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QComboBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

namespace raz {

namespace {
// The company's plate tag list section: type 12 companies have their own.
QString plateTagSection()
{
    // Falls back to type 0, and so to list 1, when no company object exists or reading its type
    // throws a RazError.
    int type = 0;
    try {
        if (ZAZAVizavidivav::exists())
            type = company().TypeNumber();
    } catch (const RazError&) {
    }
    return type == 12 ? QStringLiteral("PlateTagCodeList2") : QStringLiteral("PlateTagCodeList1");
}
} // namespace

TCustomEntryForm::TCustomEntryForm(QWidget* parent)
    : TCustomChildForm(parent), ui(std::make_unique<Ui::TCustomEntryForm>()), m_dataSource(new TDataSource(this))
{
    // setupUi comes first because the toolbar and the bindings below use the widgets it creates.
    ui->setupUi(this);
    m_dataSource->setObjectName(QStringLiteral("dsMain"));
    buildToolBar();
    // The control and status texts follow the same data source; their field names arrive with
    // setEngine.
    ui->txtControl->setDataSource(m_dataSource);
    ui->txtStatus->setDataSource(m_dataSource);
    ui->ProgressBar->setVisible(false);
    // Spare width goes to the second splitter pane, while the first keeps its size.
    ui->splMain->setStretchFactor(0, 0);
    ui->splMain->setStretchFactor(1, 1);

    // The row argument is dropped: entrySelected reads the current item itself and skips the
    // changes the form makes.
    connect(ui->WorkList, &QListWidget::currentRowChanged, this, [this] { entrySelected(); });
    connect(m_dataSource, &TDataSource::stateChanged, this, &TCustomEntryForm::updateActions);
    connect(m_dataSource, &TDataSource::dataChanged, this, &TCustomEntryForm::updateActions);
    // Values written into the record by anyone reach the engine's rules.
    connect(m_dataSource, &TDataSource::fieldChanged, this, [this](TField* f) {
        if (TCDV* e = engine())
            e->FieldChanged(f, true);
    });
    // Watches presses on the message list for the Ctrl+Alt click that eventFilter handles.
    ui->lbErrors->viewport()->installEventFilter(this);
    // Why a field fails: its tooltip, the status bar, and the list behind the record status.
    m_explainer = new TFieldExplainer(this);
    ui->txtStatus->installEventFilter(this);
    ui->txtStatus->setCursor(Qt::PointingHandCursor);
    ui->txtStatus->setToolTip(QStringLiteral("Click (or press F8) for the list of failing fields"));
    auto* failures = new QAction(QStringLiteral("Failing fields"), this);
    failures->setObjectName(QStringLiteral("actFailures"));
    failures->setShortcut(QKeySequence(Qt::Key_F8));
    // F8 works while the focus is anywhere inside the form.
    failures->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(failures);
    connect(failures, &QAction::triggered, this, &TCustomEntryForm::showFailures);

    m_ddvFeedback = programmerFlag(QStringLiteral("ddvFeedback"));
    m_alwaysCanSend = programmerFlag(QStringLiteral("alwayscansend"));
    // Runs before any engine is set, so the buttons start in the no-table state.
    updateActions();
}

TCustomEntryForm::~TCustomEntryForm() = default;

void TCustomEntryForm::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    // Inserted at index 0 of the main layout, above everything from the form file.
    ui->layMain->insertWidget(0, m_toolBar);
    using formactions::make;
    m_actNew = make(this, QStringLiteral("actNew"), QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")));
    m_actSave = make(this, QStringLiteral("actSave"), QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")));
    m_actCancel = make(this, QStringLiteral("actCancel"), QStringLiteral("C&ancel"), QKeySequence(QStringLiteral("Ctrl+A")));
    m_actDelete = make(this, QStringLiteral("actDelete"), QStringLiteral("&Delete"), QKeySequence(QStringLiteral("Ctrl+D")));
    m_actRemove = make(this, QStringLiteral("actRemove"), QStringLiteral("&Remove"), QKeySequence(QStringLiteral("Ctrl+R")));
    m_actTransmit = make(this, QStringLiteral("actTransmit"), QStringLiteral("&Transmit"), QKeySequence(QStringLiteral("Ctrl+T")));
    m_actSubmitDocs = make(this, QStringLiteral("actSubmitDocs"), QStringLiteral("Sub&mit Docs"));
    m_actSendToATC = make(this, QStringLiteral("actSendToATC"), QStringLiteral("Send To ATC"));
    // fillToolBar returns the right-hand Links, Help and Exit actions and the link menu.
    const auto right = formactions::fillToolBar(
        this, m_toolBar, {m_actNew, m_actSave, m_actCancel, m_actDelete, m_actRemove, m_actTransmit, m_actSubmitDocs, m_actSendToATC});
    m_actLinks = right.links;
    m_actHelp = right.help;
    m_actExit = right.exit;
    m_linkMenu = right.menu;

    connect(m_actNew, &QAction::triggered, this, [this] { guarded([this] { New(); }); });
    connect(m_actSave, &QAction::triggered, this, [this] { guarded([this] { Save(); }); });
    connect(m_actCancel, &QAction::triggered, this, [this] { guarded([this] { Cancel(); }); });
    connect(m_actDelete, &QAction::triggered, this, [this] { guarded([this] { Delete(); }); });
    connect(m_actRemove, &QAction::triggered, this, [this] { guarded([this] { Remove(); }); });
    connect(m_actTransmit, &QAction::triggered, this, [this] { guarded([this] { Transmit(); }); });
    connect(m_actSubmitDocs, &QAction::triggered, this, [this] { guarded([this] { SubmitDocuments(); }); });
    // Transmit starts disabled; RecordStateChanged enables it once the record is ready.
    m_actTransmit->setEnabled(false);
}

void TCustomEntryForm::guarded(const std::function<void()>& body)
{
    formactions::guarded(body);
    updateActions();
}

void TCustomEntryForm::setEngine(TCDV* engine, const QString& controlField, const QString& statusField)
{
    // The previous engine's connection is dropped, so a replaced engine no longer drives this
    // form.
    if (m_engineConnection)
        disconnect(m_engineConnection);
    m_engine = engine;
    m_controlField = controlField;
    m_statusField = statusField;
    m_dataSource->setDataSet(engine ? engine->Table() : nullptr);
    ui->txtControl->setDataField(controlField);
    ui->txtStatus->setDataField(statusField);
    m_explainer->setEngine(engine);
    if (engine)
        m_engineConnection = connect(engine, &TCDV::validationChanged, this, [this](TCDV* e) {
            RecordStateChanged(*e);
            updateActions();
            m_explainer->refresh();
        });
    updateActions();
}

TCDV* TCustomEntryForm::engine() const
{
    // m_engine is a QPointer, so this returns null once the engine is destroyed.
    return static_cast<TCDV*>(m_engine.data());
}

TDataSet* TCustomEntryForm::table() const
{
    // Uses the engine's table when there is an engine, otherwise whatever dataset the data source
    // holds.
    return engine() ? engine()->Table() : m_dataSource->dataSet();
}

QString TCustomEntryForm::initSection() const
{
    // For example, a form named frmTitle runs "INIT frmTitle" unless another section was set.
    return m_initSection.isEmpty() ? QStringLiteral("INIT ") + objectName() : m_initSection;
}

QWidget* TCustomEntryForm::entryArea() const
{
    return ui->pnlEntryArea;
}

QListWidget* TCustomEntryForm::workList() const
{
    return ui->WorkList;
}

QListWidget* TCustomEntryForm::errorList() const
{
    return ui->lbErrors;
}

QProgressBar* TCustomEntryForm::progressBar() const
{
    return ui->ProgressBar;
}

// ---------------------------------------------------------------- hooks

void TCustomEntryForm::RecordStateChanged(TCDV&)
{
    TDataSet* t = table();
    // Transmit needs an open, non-empty table and CheckReady, which also ticks or unticks the
    // current list entry.
    m_actTransmit->setEnabled(t && t->active() && !t->isEmpty() && CheckReady());
}

void TCustomEntryForm::BeginBulkUpdate()
{
    // Calls are paired with EndBulkUpdate around bulk changes.
    if (TDataSet* t = table())
        t->disableControls();
}

void TCustomEntryForm::EndBulkUpdate()
{
    if (TDataSet* t = table())
        t->enableControls();
}

void TCustomEntryForm::PrepareNewRecord(bool& confirmed)
{
    // In the base, confirmed stays as New passed it (true) and the messages are refreshed. New
    // abandons the record when confirmed comes back false or a SilentAbort or RazError is thrown.
    if (confirmed)
        ShowMessages();
}

TSendOutcome TCustomEntryForm::TransmitControls(const QStringList& controls)
{
    // The base outcome has ran set, every control accepted and no result text, so Transmit drops
    // them all without a dialog.
    TSendOutcome out;
    out.ran = true;
    out.accepted = controls;
    return out;
}

bool TCustomEntryForm::CheckReady()
{
    const bool ready = ValidateRecord();
    QListWidgetItem* item = ui->WorkList->currentItem();
    // The tick is only changed on a list the user can work with, one that is enabled and
    // focusable.
    if (item && ui->WorkList->isEnabled() && ui->WorkList->focusPolicy() != Qt::NoFocus)
        item->setCheckState(ready ? Qt::Checked : Qt::Unchecked);
    return ready;
}

QString TCustomEntryForm::CurrentKeyValue() const
{
    TDataSet* t = table();
    const QString key = KeyFieldName();
    // Empty when there is no open table, no key field name, or no field of that name.
    TField* f = t && t->active() && !key.isEmpty() ? t->findField(key) : nullptr;
    return f ? f->asString() : QString();
}

// ---------------------------------------------------------------- work list

QListWidgetItem* TCustomEntryForm::addEntry(const QString& control, bool ticked)
{
    const bool selecting = m_selecting;
    m_selecting = true; // adding to an empty list selects the entry: not a choice of the user
    auto* item = new QListWidgetItem(control, ui->WorkList);
    // Checkable, so the user can tick which controls Transmit sends.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // The previous flag is restored rather than cleared, so calls made inside LoadWorkList keep it
    // set.
    m_selecting = selecting;
    return item;
}

void TCustomEntryForm::dropEntry(QListWidgetItem* item)
{
    // The new-entry marker is forgotten so that it never points at a deleted item.
    if (item == m_newEntry)
        m_newEntry = nullptr;
    const bool selecting = m_selecting;
    // Deleting the current item moves the current row; the flag keeps entrySelected from loading a
    // record for that move.
    m_selecting = true;
    delete item;
    m_selecting = selecting;
}

void TCustomEntryForm::selectEntry(int row)
{
    // Moves the current row without entrySelected; callers load the record themselves with
    // ShowRecord.
    m_selecting = true;
    ui->WorkList->setCurrentRow(row);
    m_selecting = false;
}

int TCustomEntryForm::entryRow(const QString& control) const
{
    // Returns the first exact text match, or -1 when there is none, for example for an accepted
    // control that was already dropped.
    for (int i = 0; i < ui->WorkList->count(); ++i)
        if (ui->WorkList->item(i)->text() == control)
            return i;
    return -1;
}

QString TCustomEntryForm::CurrentControl() const
{
    const QListWidgetItem* item = ui->WorkList->currentItem();
    return item ? item->text() : QString();
}

QStringList TCustomEntryForm::tickedControls() const
{
    // In list order, top to bottom.
    QStringList out;
    for (int i = 0; i < ui->WorkList->count(); ++i)
        if (ui->WorkList->item(i)->checkState() == Qt::Checked)
            out << ui->WorkList->item(i)->text();
    return out;
}

void TCustomEntryForm::entrySelected()
{
    if (m_selecting)
        return;
    QListWidgetItem* item = ui->WorkList->currentItem();
    if (!item)
        return;
    // Choosing any other entry ends the special status of the entry New added, which Save and
    // Cancel check.
    if (item != m_newEntry)
        m_newEntry = nullptr;
    guarded([this, control = item->text()] { ShowRecord(control); });
}

void TCustomEntryForm::ShowRecord(const QString& control)
{
    TDataSet* t = table();
    if (!t)
        return;
    // The engine stays inactive across the post, the open and the locate, and is reactivated after
    // the messages are shown.
    if (engine())
        engine()->setActive(false);
    // A pending edit is posted before leaving the record; a closed table is opened instead.
    if (t->inEditMode())
        postPending();
    else if (!t->active())
        t->open();
    t->locate(m_controlField, {control});
    ShowMessages();
    if (engine())
        engine()->setActive(true);
    // Checked again after reactivation, so any edit now pending is posted before the user sees the
    // record.
    if (t->inEditMode())
        postPending();
    // Lets the new record paint before returning, without processing user input such as a second
    // click.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TCustomEntryForm::LoadWorkList(const std::optional<QStringList>& pairs)
{
    // No list at all, as opposed to an empty one, starts a new record instead.
    if (!pairs) {
        New();
        return;
    }
    // The data source is disabled while the list fills and the first record loads, and it is
    // re-enabled even when loading throws.
    m_dataSource->setEnabled(false);
    m_selecting = true;
    ui->WorkList->clear();
    m_newEntry = nullptr;
    for (const QString& pair : *pairs) {
        // Each pair is "control=flag" and only the exact text TRUE ticks: "A123=TRUE" is ticked,
        // while "A124=true" and "A125" are not.
        const int eq = int(pair.indexOf(QLatin1Char('=')));
        const QString name = eq < 0 ? pair : pair.left(eq);
        const QString value = eq < 0 ? QString() : pair.mid(eq + 1);
        addEntry(name, value == QLatin1String("TRUE"));
    }
    // Row 0 is made current while m_selecting is set, and its record is then loaded explicitly
    // below.
    ui->WorkList->setCurrentRow(ui->WorkList->count() ? 0 : -1);
    m_selecting = false;
    try {
        if (ui->WorkList->count())
            ShowRecord(ui->WorkList->item(0)->text());
    } catch (...) {
        m_dataSource->setEnabled(true);
        throw;
    }
    m_dataSource->setEnabled(true);
    updateActions();
    // Focus waits for the event loop, so it is set once the window has settled.
    if (ui->WorkList->count())
        QTimer::singleShot(0, this, &TCustomEntryForm::focusFirstField);
}

void TCustomEntryForm::AddToWorkList(const QString& control)
{
    // Appends the control unticked, makes it current and shows its record, with the data source
    // disabled meanwhile.
    m_dataSource->setEnabled(false);
    QListWidgetItem* item = addEntry(control, false);
    selectEntry(ui->WorkList->row(item));
    // A control added this way is an existing record, so Save and Cancel do not treat it as new.
    m_newEntry = nullptr;
    try {
        ShowRecord(control);
    } catch (...) {
        m_dataSource->setEnabled(true);
        throw;
    }
    m_dataSource->setEnabled(true);
    updateActions();
}

void TCustomEntryForm::ShowMessages()
{
    ui->lbErrors->clear();
    TDataSet* t = table();
    if (!t || !t->active() || t->isEmpty())
        return;
    // Non-blank texts of fields Msg1 to Msg10, in order; missing fields count as blank.
    for (int i = 1; i <= 10; ++i) {
        const TField* f = t->findField(QStringLiteral("Msg%1").arg(i));
        const QString text = f ? f->asString() : QString();
        if (!text.trimmed().isEmpty())
            ui->lbErrors->addItem(text);
    }
}

// ---------------------------------------------------------------- operations

void TCustomEntryForm::postPending()
{
    TDataSet* t = table();
    if (!t || !t->active())
        return;
    // Bound controls' values are pushed into the table before the edit-mode check; no list text is
    // updated here.
    TFieldDataLink::updateRecords(t);
    if (t->inEditMode())
        t->post();
}

void TCustomEntryForm::New()
{
    TDataSet* t = table();
    if (!t)
        return;
    // The engine stays inactive while the current record is posted and the new one is appended and
    // prepared.
    if (engine())
        engine()->setActive(false);
    // Remembered so that a refused new record returns to the entry the user was on.
    m_rememberedRow = ui->WorkList->currentRow();
    if (!t->active())
        t->open();
    postPending();

    // A blank entry stands for the new record until the prepared control value is known.
    QListWidgetItem* item = addEntry(QString(), false);
    selectEntry(ui->WorkList->row(item));
    t->append();
    // The entry panel stays hidden while the record is prepared.
    ui->pnlEntry->setVisible(false);

    bool confirmed = true;
    try {
        // A SilentAbort abandons the record quietly; a RazError is shown and then abandons it.
        PrepareNewRecord(confirmed);
    } catch (const SilentAbort&) {
        confirmed = false;
    } catch (const RazError& e) {
        confirmed = false;
        Prompt::current().error(e.text());
    }

    if (confirmed) {
        const TField* control = t->findField(m_controlField);
        // The entry takes the control value the hook left in the record; without that field it
        // stays blank.
        item->setText(control ? control->asString() : QString());
        m_newEntry = item;
        try {
            // A failing post shows the panel again and passes the error on to guarded, keeping the
            // entry.
            if (t->inEditMode())
                postPending();
        } catch (...) {
            ui->pnlEntry->setVisible(true);
            throw;
        }
        if (engine()) {
            engine()->setActive(true);
            // Validated right after activation, so the messages and buttons cover the new record.
            engine()->ValidateRecord();
        }
        ui->pnlEntry->setVisible(true);
        // Once the window has settled (the page shown, the window active).
        QTimer::singleShot(0, this, &TCustomEntryForm::focusFirstField);
    } else {
        // Abandoned: the insert is cancelled and its blank entry is dropped, and an emptied list
        // closes the window.
        if (t->inEditMode())
            t->cancel();
        dropEntry(item);
        if (ui->WorkList->count() == 0) {
            ui->pnlEntry->setVisible(true);
            close();
            return;
        }
        // Falls back to row 0 when the remembered row is gone: a remembered row 3 in a list now of
        // 2 gives row 0.
        const int row = m_rememberedRow >= 0 && m_rememberedRow < ui->WorkList->count() ? m_rememberedRow : 0;
        selectEntry(row);
        ShowRecord(ui->WorkList->item(row)->text());
        if (engine())
            engine()->setActive(true);
    }
    ui->pnlEntry->setVisible(true);
    updateActions();
}

void TCustomEntryForm::Save()
{
    TDataSet* t = table();
    if (!t || !t->active())
        return;
    QListWidgetItem* item = ui->WorkList->currentItem();
    // New when the table is inserting, or when the current entry is the one New added and already
    // posted.
    const bool wasNew = t->state() == TDataSet::State::Insert || (item && item == m_newEntry);
    postPending();
    if (wasNew && item) {
        const TField* control = t->findField(m_controlField);
        // After the post the entry shows the record's control value; without the field, its text
        // stays as it was.
        item->setText(control ? control->asString() : item->text());
    }
    // Any save ends the new-entry status.
    m_newEntry = nullptr;
}

void TCustomEntryForm::Cancel()
{
    TDataSet* t = table();
    QListWidgetItem* item = ui->WorkList->currentItem();
    // Decided before the cancel, because cancelling leaves insert state.
    const bool wasNew = (t && t->state() == TDataSet::State::Insert) || (item && item == m_newEntry);
    if (t && t->inEditMode())
        t->cancel();
    // An existing record keeps its entry; only a new record's entry is dropped.
    if (!wasNew || !item)
        return;
    dropEntry(item);
    if (ui->WorkList->count() == 0) {
        close();
        return;
    }
    // The same fallback as in New: the remembered row, or row 0 when it is out of range.
    const int row = m_rememberedRow >= 0 && m_rememberedRow < ui->WorkList->count() ? m_rememberedRow : 0;
    selectEntry(row);
    ShowRecord(ui->WorkList->item(row)->text());
}

void TCustomEntryForm::Delete()
{
    // Posts first and asks only when CanDeleteRecord allows. The record leaves the table only on
    // Yes, but its entry always leaves the list through Remove.
    postPending();
    if (CanDeleteRecord()) {
        if (Prompt::current().ask(Prompt::Kind::Information, QStringLiteral("Do you want to delete record from list?"),
                                  Prompt::Yes | Prompt::No, Prompt::Yes)
            == Prompt::Yes) {
            TDataSet* t = table();
            if (t && t->active() && !t->isEmpty())
                t->remove();
        }
    }
    Remove();
}

void TCustomEntryForm::Remove()
{
    // -1 when no entry is current, and then nothing happens.
    const int row = ui->WorkList->currentRow();
    if (row < 0)
        return;
    dropEntry(ui->WorkList->item(row));
    if (ui->WorkList->count() == 0) {
        close();
        return;
    }
    // Moves to the entry above, or to the new first one: removing row 0 of three shows the old row
    // 1, which is now row 0.
    const int next = row - 1 >= 0 ? row - 1 : 0;
    selectEntry(next);
    ShowRecord(ui->WorkList->item(next)->text());
}

void TCustomEntryForm::Transmit()
{
    // Refused while another host exchange is running; nothing is posted then.
    if (THostRequests::exchangeRunning()) {
        Prompt::current().information(QStringLiteral("Communication session in progress. Please wait and try again."));
        return;
    }
    // The messages are cleared and pending edits posted before sending.
    ui->lbErrors->clear();
    postPending();
    const QStringList controls = tickedControls();
    const TSendOutcome outcome = TransmitControls(controls);
    // When the send did not run or nothing was ticked, the record's own messages are shown again.
    if (!outcome.ran || controls.isEmpty()) {
        ShowMessages();
        return;
    }
    // The result first, then the accepted records leave; refused and failed
    // ones stay with the host's reasons in the message pane.
    if (!outcome.resultText.isEmpty())
        TSendResultDialog::showResult(this, outcome.resultText, outcome.accepted.size() == controls.size());
    // The dialog reports full success only when the accepted count equals the ticked count.
    // Accepted controls that are no longer in the list are ignored.
    for (const QString& c : outcome.accepted)
        if (const int row = entryRow(c); row >= 0)
            dropEntry(ui->WorkList->item(row));
    if (ui->WorkList->count() == 0) {
        close();
        return;
    }
    // Shows the first ticked control still listed, which is the first one refused; when every
    // ticked control was accepted, row 0 is shown.
    int row = 0;
    for (const QString& c : controls)
        if (const int r = entryRow(c); r >= 0) {
            row = r;
            break;
        }
    selectEntry(row);
    ShowRecord(ui->WorkList->item(row)->text());
    updateActions();
}

void TCustomEntryForm::SubmitDocuments()
{
    TDataSet* t = table();
    const QString control = CurrentControl();
    // Needs the current entry's record to be located in an open table; otherwise nothing is sent.
    if (!t || !t->active() || !t->locate(m_controlField, {control}))
        return;
    const QString result = THostRequests::submitDocuments(control, 3);
    // Any answer other than the exact text Pass is shown to the user, and the record stays
    // unchanged.
    if (result != QLatin1String("Pass")) {
        Prompt::current().information(result);
        return;
    }
    // On Pass, the record is marked and posted directly, entering edit mode first if needed.
    if (!t->inEditMode())
        t->edit();
    t->fieldByName(QStringLiteral("MOX4"))->setValue(QStringLiteral("UPLOADED"));
    t->fieldByName(QStringLiteral("LeaseNames"))->setValue(3);
    t->post();
    Prompt::current().information(QStringLiteral("Images has been uploaded successfully"));
}

void TCustomEntryForm::ShowFirstPage(TCDVPageControl* pages)
{
    if (!pages)
        return;
    // Hidden around the page switch; a negative first-visible index leaves the page unchanged.
    ui->pnlEntry->setVisible(false);
    const int first = pages->firstVisiblePage();
    if (first >= 0)
        pages->setCurrentIndex(first);
    ui->pnlEntry->setVisible(true);
}

void TCustomEntryForm::updateActions()
{
    TDataSet* t = table();
    const bool editing = t && t->inEditMode();
    // A record being inserted has no answer from the host yet: never locked.
    const bool locked = t && t->active() && !t->isEmpty() && t->state() != TDataSet::State::Insert && RecordLocked();
    // Runs on every refresh but acts only when the lock changes.
    applyLock(locked);
    m_actNew->setEnabled(true);
    m_actSave->setEnabled(editing && !locked);
    m_actCancel->setEnabled(editing);
    // New and Delete are always enabled; Delete itself checks CanDeleteRecord.
    m_actDelete->setEnabled(true);
    // Remove needs two or more entries and an open, non-empty table.
    m_actRemove->setEnabled(ui->WorkList->count() >= 2 && t && t->active() && !t->isEmpty());
}

void TCustomEntryForm::applyLock(bool locked)
{
    // Acts only on a change, so the marks are set and cleared once per change.
    if (locked == m_locked)
        return;
    m_locked = locked;
    // No auto-edit: keys cannot put the record into edit state, edits turn read-only.
    if (locked && table() && table()->inEditMode())
        table()->cancel();
    m_dataSource->setAutoEdit(!locked);
    // m_locked is already set, so when this signal reaches updateActions, applyLock returns at
    // once.
    Q_EMIT m_dataSource->dataChanged();
    // Edits turn read-only through the data source; choices cannot, so they
    // are disabled, and only those this lock disabled come back.
    static constexpr const char* LockedHere = "razLockedHere";
    for (QWidget* w : ui->pnlEntryArea->findChildren<QWidget*>()) {
        const bool choice = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || (qobject_cast<QAbstractButton*>(w) && static_cast<QAbstractButton*>(w)->isCheckable());
        if (!choice)
            continue;
        // A choice that was already disabled before locking is left unmarked, so unlocking leaves
        // it disabled.
        if (locked && w->isEnabled()) {
            w->setProperty(LockedHere, true);
            w->setEnabled(false);
        } else if (!locked && w->property(LockedHere).toBool()) {
            w->setProperty(LockedHere, QVariant());
            w->setEnabled(true);
        }
    }
    // The status label explains the lock only while it holds.
    ui->lblStatus->setToolTip(locked ? QStringLiteral("The host accepted this record: it can no longer be changed.") : QString());
}

// ---------------------------------------------------------------- window

void TCustomEntryForm::showEvent(QShowEvent* event)
{
    TCustomChildForm::showEvent(event);
    // Runs once, and only after an engine is set; a show before setEngine does not count.
    if (m_shown || !engine())
        return;
    m_shown = true;
    engine()->AttachWindow(this);
    // The form's init section runs before the company's plate tag section.
    engine()->ExecuteSection(initSection());
    engine()->ExecuteSection(plateTagSection());
}

void TCustomEntryForm::closeEvent(QCloseEvent* event)
{
    try {
        postPending();
    } catch (const RazError& e) {
        // An edit the table refuses keeps the window open rather than losing it.
        Prompt::current().error(e.text());
        event->ignore();
        return;
    }
    // The engine then stops and the table closes before the base class closes the window; this
    // runs on every close that is not refused.
    if (engine())
        engine()->setActive(false);
    if (TDataSet* t = table())
        t->close();
    TCustomChildForm::closeEvent(event);
}

void TCustomEntryForm::focusFirstField()
{
    // The first field a person keys, not a tab of the page control.
    for (QWidget* w : entryChain()) {
        // Tab bars and read-only line edits are skipped. When nothing is left, the focus stays
        // where it was.
        if (qobject_cast<QTabBar*>(w))
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isReadOnly())
            continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

QList<QWidget*> TCustomEntryForm::entryChain() const
{
    // The entry area's controls in tab order (the order Tab walks them).
    QList<QWidget*> chain;
    QWidget* area = ui->pnlEntryArea;
    // Walks the focus chain once round from the area, stopping when it returns to the area or
    // reaches null.
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        // Keeps enabled, Tab-focusable descendants that are visible within the area and have no
        // focus proxy, each only once.
        if (area->isAncestorOf(w) && !w->focusProxy() && w->isVisibleTo(area) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && !chain.contains(w))
            chain << w;
    }
    return chain;
}

bool TCustomEntryForm::focusNextPrevChild(bool next)
{
    // Tabbing off either end of the entry area moves to the next or prior
    // record and comes round to the other end; elsewhere Tab is Tab.
    QWidget* focus = QApplication::focusWidget();
    // Follows focus proxies to the widget that really holds the focus.
    while (focus && focus->focusProxy())
        focus = focus->focusProxy();
    if (focus && ui->pnlEntryArea->isAncestorOf(focus)) {
        const QList<QWidget*> chain = entryChain();
        // A control inside another one (the edit of a combo box) counts as that control.
        auto at = [&](QWidget* end) { return end == focus || end->isAncestorOf(focus); };
        // Only at the last control going forward or the first going back. For example, Tab from
        // the last field calls GoNextRecord and then focuses the first field.
        if (!chain.isEmpty() && at(next ? chain.last() : chain.first())) {
            if (next) {
                GoNextRecord();
                chain.first()->setFocus(Qt::TabFocusReason);
            } else {
                GoPriorRecord();
                chain.last()->setFocus(Qt::BacktabFocusReason);
            }
            // Returning true tells Qt the focus move has been handled.
            return true;
        }
    }
    return TCustomChildForm::focusNextPrevChild(next);
}

void TCustomEntryForm::showValidationList()
{
    // Only in the engine's diagnostic mode; the message list is replaced with the lines from
    // WriteReport.
    if (!engine() || !TCDV::diagnosticMode())
        return;
    QStringList lines;
    engine()->WriteReport(true, QString(), lines);
    ui->lbErrors->clear();
    ui->lbErrors->addItems(lines);
}

void TCustomEntryForm::showFailures()
{
    const QList<TFieldExplainer::Failure> failures = m_explainer->failures();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuFailures"));
    // With no failures the menu holds a single disabled line.
    if (failures.isEmpty())
        menu.addAction(QStringLiteral("No field fails"))->setEnabled(false);
    for (const TFieldExplainer::Failure& f : failures) {
        QAction* a = menu.addAction(f.text);
        // Failures of hidden or disabled controls are listed but cannot be chosen.
        a->setEnabled(f.control && !f.control->isHidden() && f.control->isEnabled());
        // Held as a QPointer, so the slot passes null if the control has been destroyed by then.
        QPointer<QWidget> target = f.control;
        connect(a, &QAction::triggered, this, [target] { TFieldExplainer::goTo(target); });
    }
    // Opens just below the status text and blocks until the menu closes.
    menu.exec(ui->txtStatus->mapToGlobal(QPoint(0, ui->txtStatus->height())));
}

bool TCustomEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse release on the status text opens the failure list, and the event is consumed.
    if (watched == ui->txtStatus && event->type() == QEvent::MouseButtonRelease) {
        showFailures();
        return true;
    }
    if (watched == ui->lbErrors->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A Ctrl+Alt press on the message list shows the engine report, and the press still goes
        // on to the list.
        if ((mouse->modifiers() & Qt::ControlModifier) && (mouse->modifiers() & Qt::AltModifier))
            showValidationList();
    }
    return TCustomChildForm::eventFilter(watched, event);
}

} // namespace raz
