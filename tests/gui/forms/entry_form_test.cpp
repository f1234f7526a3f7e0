/*
 * Exercises TCustomEntryForm through TestEntryWindow. The window loads a work list of
 * "control=TRUE/FALSE" pairs, shows the record of the current entry in the entry area, and runs
 * the New, Save, Cancel, Delete, Remove, Transmit and Submit Docs commands on it. The window's
 * overrides play the host side. PrepareNewRecord hands out the control number the test stored in
 * nextControl. TransmitControls records what it receives and accepts every control not listed in
 * refused. The counters show when the frame steps to the next or prior record. Every test starts
 * from three seeded rows with Name required, so C2, which has no name, fails validation.
 */
#include "forms_fixture.h"

#include "data/field.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/forms/custom_entry_form.h"
#include "gui/forms/field_explainer.h"
#include "gui/forms/send_result_dialog.h"
#include "transactions/host_requests.h"

#include <QAction>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

using namespace raz;
using namespace raz::test;

namespace {

// A small entry window over the fixture's table: one field, New answered by
// the test, Transmit recorded.
class TestEntryWindow : public TCustomEntryForm {
public:
    // The constructor only builds and binds the window. Each test loads its work list itself,
    // which is what shows a record.
    explicit TestEntryWindow(TCDV* engine)
    {
        setObjectName(QStringLiteral("frmTestEntry"));
        name = new TCDVDBEdit(entryArea());
        name->setObjectName(QStringLiteral("edtName"));
        name->setDataSource(dataSource());
        name->setDataField(QStringLiteral("Name"));
        entryArea()->layout()->addWidget(name);
        setEngine(engine, QStringLiteral("Control"), QStringLiteral("MOXL1"));
    }

    // Confirms only when the test has set nextControl. The new record then gets that control and
    // the next Id; lastId starts at 100, so the first New gives Id 101. prepared counts every
    // call, refused or not, and the base class runs after the decision is made.
    void PrepareNewRecord(bool& confirmed) override
    {
        ++prepared;
        confirmed = !nextControl.isEmpty();
        if (confirmed) {
            table()->fieldByName(QStringLiteral("Control"))->setValue(nextControl);
            table()->fieldByName(QStringLiteral("Id"))->setValue(++lastId);
        }
        TCustomEntryForm::PrepareNewRecord(confirmed);
    }
    // The record counts as valid when the engine's GetErrors, asked with no output list, reports
    // none.
    bool ValidateRecord() override { return engine()->GetErrors(nullptr); }
    // A record is locked exactly when its control equals locked. This lets
    // AnAcceptedRecordIsReadOnly lock C1 while C3 stays writable.
    bool RecordLocked() const override { return table()->fieldByName(QStringLiteral("Control"))->asString() == locked; }
    void GoNextRecord() override { ++nextRecord; }
    void GoPriorRecord() override { ++priorRecord; }
    // Records every call, even one with an empty list, and sets ran from transmitResult. Each
    // control not in refused is accepted. For example, C1 and C3 with C3 refused give accepted =
    // {C1}.
    TSendOutcome TransmitControls(const QStringList& controls) override
    {
        sent << controls;
        TSendOutcome out;
        out.ran = transmitResult;
        for (const QString& c : controls)
            if (!refused.contains(c))
                out.accepted << c;
        out.resultText = resultText;
        return out;
    }

    TCDVDBEdit* name;
    // Control number the next New receives. While it is empty, PrepareNewRecord refuses.
    QString nextControl;
    int lastId = 100;
    // Number of PrepareNewRecord calls, whether confirmed or refused.
    int prepared = 0;
    // Counts of steps the frame asked for when focus left the entry area's last or first field.
    int nextRecord = 0;
    int priorRecord = 0;
    // One list per TransmitControls call, in call order.
    QList<QStringList> sent;
    bool transmitResult = true;
    QStringList refused; // controls the host does not accept
    QString locked;      // the control of a record the host accepted
    QString resultText;
};

class EntryFormTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        setProfile(QStringLiteral("[INIT frmTestEntry]\nactRequire=Name\n[END]\n"));
        // C1 has a name and a Msg1 message, C2 has neither, and C3 has only a name. These
        // differences decide validity and which messages show.
        addRow(1, QStringLiteral("C1"), QStringLiteral("ONE"), QStringLiteral("FIRST MESSAGE"));
        addRow(2, QStringLiteral("C2"));
        addRow(3, QStringLiteral("C3"), QStringLiteral("THREE"));
        table.refresh();
        // The window is built and shown before any list is loaded, so the tests that load no list
        // still have a visible window to hide.
        window = new TestEntryWindow(&engine);
        window->show();
        QApplication::setActiveWindow(window);
    }
    void TearDown() override
    {
        delete window.data();
        FormsFixture::TearDown();
    }

    // Texts of the work list in display order, which are the control numbers.
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < window->workList()->count(); ++i)
            out << window->workList()->item(i)->text();
        return out;
    }
    // Control of the record the table is on, which is the record the entry area shows.
    QString shownControl() const { return table.fieldByName(QStringLiteral("Control"))->asString(); }
    // Lines of the window's error list, where the shown record's host messages appear.
    QStringList errorLines() const
    {
        QStringList out;
        for (int i = 0; i < window->errorList()->count(); ++i)
            out << window->errorList()->item(i)->text();
        return out;
    }

    QPointer<TestEntryWindow> window;
};

TEST_F(EntryFormTest, ActionsCarryTheirCaptionsAndShortcuts)
{
    struct Case {
        QAction* action;
        const char* caption;
        const char* shortcut;
    };
    // An empty shortcut string gives an empty QKeySequence, so Submit Docs and Send To ATC must
    // carry no shortcut.
    const Case cases[] = {
        {window->actNew(), "&New", "Ctrl+N"},       {window->actSave(), "&Save", "Ctrl+S"},
        {window->actCancel(), "C&ancel", "Ctrl+A"}, {window->actDelete(), "&Delete", "Ctrl+D"},
        {window->actRemove(), "&Remove", "Ctrl+R"}, {window->actTransmit(), "&Transmit", "Ctrl+T"},
        {window->actSubmitDocs(), "Sub&mit Docs", ""}, {window->actSendToATC(), "Send To ATC", ""},
        {window->actExit(), "Exit", "Ctrl+F4"},     {window->actLinks(), "&Links", "Ctrl+L"},
        {window->actHelp(), "&Help", "Ctrl+H"},
    };
    for (const Case& c : cases) {
        // Labels each failure with the caption of the case that produced it.
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.action->text(), QLatin1String(c.caption));
        EXPECT_EQ(c.action->shortcut(), QKeySequence(QLatin1String(c.shortcut)));
    }
}

TEST_F(EntryFormTest, LoadWorkListTicksReadyEntriesAndShowsTheFirst)
{
    // C1 and C3 are ticked from their TRUE flags. The first entry's record is shown, with its Msg1
    // text in the error list.
    window->LoadWorkList(QStringList{QStringLiteral("C1=TRUE"), QStringLiteral("C2=FALSE"), QStringLiteral("C3=TRUE")});
    EXPECT_EQ(entries(), (QStringList{"C1", "C2", "C3"}));
    EXPECT_EQ(window->tickedControls(), (QStringList{"C1", "C3"}));
    EXPECT_EQ(shownControl(), QStringLiteral("C1"));
    EXPECT_EQ(errorLines(), QStringList{QStringLiteral("FIRST MESSAGE")});
    EXPECT_EQ(window->name->text(), QStringLiteral("ONE"));

    // Selecting an entry shows its record; Remove is possible with two or more entries.
    window->workList()->setCurrentRow(2);
    EXPECT_EQ(shownControl(), QStringLiteral("C3"));
    EXPECT_TRUE(window->actRemove()->isEnabled());
    EXPECT_FALSE(window->actSave()->isEnabled());

    // Typing puts the record in edit state: Save and Cancel come on.
    window->name->setFocus();
    // The click appends to the existing text, so THREE becomes THREEX. The change puts the table
    // into edit state.
    QTest::keyClicks(window->name, QStringLiteral("X"));
    EXPECT_TRUE(window->actSave()->isEnabled());
    EXPECT_TRUE(window->actCancel()->isEnabled());
    // Save posts the edit, and the table then reads back the new name.
    window->Save();
    EXPECT_EQ(table.fieldByName(QStringLiteral("Name"))->asString(), QStringLiteral("THREEX"));
}

TEST_F(EntryFormTest, NewConfirmedAddsTheEntryAndTheRecord)
{
    window->LoadWorkList(QStringList{QStringLiteral("C1=FALSE")});
    window->nextControl = QStringLiteral("N1");
    // nextControl is set, so PrepareNewRecord confirms. N1 with Id 101 is appended after C1,
    // becomes the current entry, and reaches the database as a fourth row.
    window->New();
    EXPECT_EQ(entries(), (QStringList{"C1", "N1"}));
    EXPECT_EQ(window->CurrentControl(), QStringLiteral("N1"));
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(shownControl(), QStringLiteral("N1"));
    EXPECT_TRUE(engine.Active());
    // Validated at once: the new record lacks its required name.
    EXPECT_EQ(engine.errors().size(), 1);
    // The new entry stays unticked because its first validation failed.
    EXPECT_EQ(window->workList()->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(EntryFormTest, NewRefusedLeavesTableAndWorkListAsBefore)
{
    window->LoadWorkList(QStringList{QStringLiteral("C1=FALSE"), QStringLiteral("C2=FALSE")});
    window->workList()->setCurrentRow(1);
    window->New(); // no control number: refused
    EXPECT_EQ(entries(), (QStringList{"C1", "C2"}));
    // The refused New leaves the current row at 1 (C2) and adds no row.
    EXPECT_EQ(window->workList()->currentRow(), 1);
    EXPECT_EQ(shownControl(), QStringLiteral("C2"));
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(EntryFormTest, OpeningWithoutAListRunsNewAndARefusalClosesTheWindow)
{
    // With no list, New runs once at once. nextControl is empty, so New is refused, the window
    // hides and no row is added.
    window->LoadWorkList(std::nullopt);
    EXPECT_EQ(window->prepared, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(rows(), 3);
}

TEST_F(EntryFormTest, CancelOnANewRecordThatWasTheOnlyEntryClosesTheWindow)
{
    window->nextControl = QStringLiteral("N1");
    // With N1 ready, opening without a list makes N1 the only entry.
    window->LoadWorkList(std::nullopt);
    ASSERT_EQ(entries(), QStringList{QStringLiteral("N1")});
    window->name->setFocus();
    QTest::keyClicks(window->name, QStringLiteral("NEW NAME"));
    ASSERT_TRUE(window->actCancel()->isEnabled());
    // Cancel drops the new record. With no other entry left, the window hides.
    window->actCancel()->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EntryFormTest, DeleteAnsweredNoStillTakesTheEntryOffTheWorkList)
{
    window->LoadWorkList(QStringList{QStringLiteral("C1=FALSE"), QStringLiteral("C2=FALSE"), QStringLiteral("C3=FALSE")});
    window->workList()->setCurrentRow(1);
    // The question is matched by part of its text. Even when the answer is No, the entry leaves
    // the list while its row stays, and the entry before it, C1, becomes current.
    prompt.answer(QStringLiteral("delete record"), Prompt::No);
    window->Delete();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Do you want to delete record from list?")));
    EXPECT_EQ(entries(), (QStringList{"C1", "C3"}));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(shownControl(), QStringLiteral("C1")); // the entry before it

    ScriptedPrompt yes;
    // After the first delete the list is C1, C3, so row 1 is C3. Answering Yes removes C3's row
    // from the database as well.
    yes.answer(QStringLiteral("delete record"), Prompt::Yes);
    window->workList()->setCurrentRow(1);
    window->Delete();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("C1")});
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(TDatabase::instance().scalar(QStringLiteral("SELECT count(*) FROM company.\"Work\" WHERE \"Control\" = 'C3'")).toInt(), 0);

    // Removing the last entry closes the window; the record stays.
    window->Remove();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(rows(), 2);
}

TEST_F(EntryFormTest, TransmitHandsOverTickedEntriesAndRemovesThem)
{
    window->LoadWorkList(QStringList{QStringLiteral("C1=TRUE"), QStringLiteral("C2=FALSE"), QStringLiteral("C3=TRUE")});
    // Ticked C1 and C3 go over in one call and both are accepted. They leave the list, and C2 is
    // left and shown.
    window->Transmit();
    ASSERT_EQ(window->sent.size(), 1);
    EXPECT_EQ(window->sent[0], (QStringList{"C1", "C3"}));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("C2")});
    EXPECT_EQ(shownControl(), QStringLiteral("C2"));

    // Nothing ticked: nothing leaves the list and the record's messages show.
    table.edit();
    table.fieldByName(QStringLiteral("Msg2"))->setValue(QStringLiteral("HOST SAYS NO"));
    table.post();
    // With nothing ticked, TransmitControls is still called, with an empty list.
    window->Transmit();
    EXPECT_EQ(window->sent.last(), QStringList());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("C2")});
    EXPECT_EQ(errorLines(), QStringList{QStringLiteral("HOST SAYS NO")});

    // A refused hand-over keeps the entries and shows the messages.
    window->workList()->item(0)->setCheckState(Qt::Checked);
    window->transmitResult = false;
    // C2 is ticked and would be accepted, but ran is false, so nothing leaves the list and the
    // messages stay.
    window->Transmit();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("C2")});
    EXPECT_EQ(errorLines(), QStringList{QStringLiteral("HOST SAYS NO")});

    // The last ticked entry sent closes the window.
    window->transmitResult = true;
    // The run succeeds and accepts C2, the only entry, so the window hides.
    window->Transmit();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EntryFormTest, TransmitIsRefusedWhileAnExchangeRuns)
{
    window->LoadWorkList(QStringList{QStringLiteral("C1=TRUE")});
    {
        // While this Session object lives, Transmit only prompts. The block closes the session
        // before the checks.
        THostRequests::Session running;
        window->Transmit();
    }
    EXPECT_TRUE(window->sent.isEmpty());
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Communication session in progress. Please wait and try again.")});
    EXPECT_EQ(entries(), QStringList{QStringLiteral("C1")});
}

TEST_F(EntryFormTest, SubmitDocumentsMarksTheRecordOnPassAndShowsAnyOtherAnswer)
{
    window->LoadWorkList(QStringList{QStringLiteral("C1=FALSE"), QStringLiteral("C2=FALSE")});
    window->workList()->setCurrentRow(1);
    QList<QPair<QString, int>> asked;
    QString answer = QStringLiteral("RUZ service is down");
    // The hook records each request and returns whatever answer holds at that moment. It captures
    // by reference, so changing answer changes the next reply.
    THostRequests::setDocumentSubmission([&](const QString& control, int kind) {
        asked << qMakePair(control, kind);
        return answer;
    });
    window->SubmitDocuments();
    // Any reply other than Pass is shown as it came, and MOX4 stays null.
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("RUZ service is down")});
    EXPECT_TRUE(table.fieldByName(QStringLiteral("MOX4"))->isNull());

    answer = QStringLiteral("Pass");
    prompt.clear();
    window->SubmitDocuments();
    // The hook holds references to this test's locals, so it is cleared before they go out of
    // scope.
    THostRequests::setDocumentSubmission({});
    // The request is for the current entry, C2, with kind 3. Pass then writes UPLOADED to MOX4 and
    // 3 to LeaseNames, and shows the upload message.
    EXPECT_EQ(asked.last(), qMakePair(QStringLiteral("C2"), 3));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Images has been uploaded successfully")});
    EXPECT_EQ(TDatabase::instance().scalar(QStringLiteral("SELECT \"MOX4\" || '/' || \"LeaseNames\" FROM company.\"Work\" WHERE \"Control\" = 'C2'")).toString(),
              QStringLiteral("UPLOADED/3"));
}

TEST_F(EntryFormTest, TicksFollowTheEngineAndTransmitIsEnabledByIt)
{
    window->LoadWorkList(QStringList{QStringLiteral("C1=FALSE"), QStringLiteral("C2=FALSE")});
    // C1 has a name: valid, ticked and sendable once the engine reports.
    engine.ValidateRecord();
    EXPECT_EQ(window->workList()->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(window->actTransmit()->isEnabled());
    window->workList()->setCurrentRow(1);
    // C2 has no name. Its tick stays off, and Transmit goes off with the report on C2, the current
    // record.
    engine.ValidateRecord();
    EXPECT_EQ(window->workList()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(window->actTransmit()->isEnabled());
}

TEST_F(EntryFormTest, TabbingOffEitherEndOfTheEntryAreaGoesRoundToTheOtherEnd)
{
    window->LoadWorkList(QStringList{QStringLiteral("C1=FALSE")});
    // Fields a window adds later come after the frame's own controls in Qt's
    // tab chain; the ends are still the entry area's first and last field.
    auto* last = new TCDVDBEdit(window->entryArea());
    last->setObjectName(QStringLiteral("edtControl"));
    window->entryArea()->layout()->addWidget(last);
    last->show();
    // Waits for activation so the key clicks reach the focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    window->name->setFocus();
    QTest::keyClick(window->name, Qt::Key_Tab); // an inner step is an ordinary one
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_EQ(window->nextRecord, 0);

    // Tab on the last field wraps to the first field and counts one step to the next record.
    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_EQ(window->nextRecord, 1);
    EXPECT_EQ(QApplication::focusWidget(), window->name);

    // Backtab on the first field wraps to the last field and counts one step to the prior record.
    QTest::keyClick(window->name, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->priorRecord, 1);
    EXPECT_EQ(QApplication::focusWidget(), last);

    // Enter moves on like Tab in an entry window, and wraps the same way.
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(window->nextRecord, 2);
    EXPECT_EQ(QApplication::focusWidget(), window->name);

    // Outside the entry area Tab is Tab.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        window->workList()->setFocus();
        QTest::keyClick(window->workList(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    }
    // The counters are unchanged from before the loop, so Tab and Backtab on the work list moved
    // no record.
    EXPECT_EQ(window->priorRecord, 1);
    EXPECT_EQ(window->nextRecord, 2);
}

} // namespace

// The run's result shows before anything leaves the list; only what the host
// accepted leaves, a refused record stays with its reasons.
TEST_F(EntryFormTest, TransmitShowsTheResultAndKeepsWhatTheHostRefused)
{
    // C1 is accepted and leaves the list. C3 is refused and stays as the only entry and the shown
    // record.
    window->LoadWorkList(QStringList{QStringLiteral("C1=TRUE"), QStringLiteral("C3=TRUE")});
    window->refused = {QStringLiteral("C3")};
    window->resultText = QStringLiteral("C1: accepted by the host\nC3: not accepted\n    PLATE TO TRANSFER REQUIRED");
    window->Transmit();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("C3")});
    EXPECT_EQ(shownControl(), QStringLiteral("C3"));
    EXPECT_TRUE(window->isVisible());
    // The result dialog is reached through the static current(), and it must exist after the run.
    TSendResultDialog* shown = TSendResultDialog::current();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().contains(QStringLiteral("PLATE TO TRANSFER REQUIRED")));
    EXPECT_FALSE(shown->isModal()) << "the clerk reads it while working on";

    // The last one accepted closes the window; the result stays to be read.
    window->refused.clear();
    window->resultText = QStringLiteral("C3: accepted by the host");
    // With nothing refused, C3 is accepted and the window hides, while the result dialog stays
    // open.
    window->Transmit();
    EXPECT_FALSE(window->isVisible());
    ASSERT_NE(TSendResultDialog::current(), nullptr);
    EXPECT_EQ(TSendResultDialog::current()->text(), QStringLiteral("C3: accepted by the host"));
    // Closing the dialog keeps it from remaining open into later tests.
    TSendResultDialog::current()->close();
}

// A record the host accepted is shown, not changed: typing changes nothing and
// Save stays off.
TEST_F(EntryFormTest, AnAcceptedRecordIsReadOnly)
{
    // locked is set before loading, so C1, the first entry shown, is read-only from the start.
    window->locked = QStringLiteral("C1");
    window->LoadWorkList(QStringList{QStringLiteral("C1=FALSE"), QStringLiteral("C3=FALSE")});
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(window->name->isReadOnly());
    window->name->setFocus();
    // The typed key is ignored. No edit state starts, Save stays off and the name keeps ONE.
    QTest::keyClicks(window->name, QStringLiteral("X"));
    EXPECT_FALSE(window->actSave()->isEnabled());
    EXPECT_FALSE(table.inEditMode());
    EXPECT_EQ(table.fieldByName(QStringLiteral("Name"))->asString(), QStringLiteral("ONE"));

    // C3 does not match locked, so moving to it makes the edit writable again.
    window->workList()->setCurrentRow(1);
    EXPECT_EQ(shownControl(), QStringLiteral("C3"));
    EXPECT_FALSE(window->name->isReadOnly());
}

// A failing field says why: its tooltip, the status bar while it has the
// focus, and the list of failing fields that takes the clerk to it. After New
// the first field has the focus.
TEST_F(EntryFormTest, FailingFieldsExplainThemselvesAndNewFocusesTheFirstField)
{
    QMainWindow frame;
    // The window sits inside a QMainWindow so the frame's status bar can show the failing field's
    // text.
    window->setParent(&frame);
    frame.setCentralWidget(window);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    window->LoadWorkList(QStringList{QStringLiteral("C1=FALSE")});
    window->nextControl = QStringLiteral("N1");
    window->New();
    // Processes events so the focus the frame sets after New takes effect before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window->name);
    ASSERT_EQ(engine.errors().size(), 1);
    EXPECT_FALSE(window->name->toolTip().isEmpty());
    EXPECT_EQ(frame.statusBar()->currentMessage(), window->name->toolTip());
    // Each failure pairs a control with its text, and the text equals that control's tooltip.
    const QList<TFieldExplainer::Failure> failures = window->explainer()->failures();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().control, window->name);
    EXPECT_EQ(failures.first().text, window->name->toolTip());

    // Filled: the explanation goes.
    if (!table.inEditMode())
        table.edit();
    table.fieldByName(QStringLiteral("Name"))->setValue(QStringLiteral("NEW NAME"));
    // Revalidating with the name filled clears both the failure list and the tooltip.
    engine.ValidateRecord();
    EXPECT_TRUE(window->explainer()->failures().isEmpty());
    EXPECT_TRUE(window->name->toolTip().isEmpty());
    // frame is a stack object that deletes its children when destroyed. Detaching the window first
    // leaves TearDown's delete as the one that frees it.
    window->setParent(nullptr);
}
