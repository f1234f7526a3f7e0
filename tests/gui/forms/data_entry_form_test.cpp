/*
 * Drives a maintenance window built on TCustomDataEntryForm through its grid, its one-field edit
 * area and its actions, and checks the results in three places: the fixture's table, the grid's
 * model and direct SQL on company."Work". Each test opens a fresh TestMaintWindow over three
 * seeded rows, C1 to C3, named ONE to THREE. The profile set in SetUp makes Name required, so a
 * blank name turns Save off and changes the question asked on close. Prompt answers are scripted
 * before the action that raises the prompt, so the order of answer and action matters.
 */
#include "forms_fixture.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"
#include "data/field.h"
#include "data/sql_list_model.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/forms/custom_data_entry_form.h"
#include "gui/forms/sql_grid.h"

#include <QAction>
#include <QPointer>
#include <QVBoxLayout>

using namespace raz;
using namespace raz::test;

namespace {

// Window whose edit area holds a single edit bound to Name. It is built under the object name
// frmTestMaint, the same name the profile section in SetUp uses.
class TestMaintWindow : public TCustomDataEntryForm {
public:
    TestMaintWindow(TCDV* engine, bool withStatement) : TCustomDataEntryForm(QStringLiteral("frmTestMaint"))
    {
        setWindowTitle(QStringLiteral("Owner Maintenance"));
        auto* layout = new QVBoxLayout(editArea());
        name = new TCDVDBEdit(editArea());
        name->setObjectName(QStringLiteral("edtName"));
        name->setDataSource(dataSource());
        name->setDataField(QStringLiteral("Name"));
        layout->addWidget(name);
        // Leaving the query source unset is how AWindowWithoutAQueryStops gets the
        // "QuerySource.DataSet undefined" prompt.
        if (withStatement)
            setQuerySource(QStringLiteral("dbCompany"), QStringLiteral("select * from \"Work.Db\""));
        setEngine(engine);
        // The data opens inside the constructor, so right after open() a test finds the grid
        // filled and the first record shown.
        openData();
    }
    TCDVDBEdit* name;
};

class DataEntryFormTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        setProfile(QStringLiteral("[INIT frmTestMaint]\nactRequire=Name\n[END]\n"));
        addRow(1, QStringLiteral("C1"), QStringLiteral("ONE"));
        addRow(2, QStringLiteral("C2"), QStringLiteral("TWO"));
        addRow(3, QStringLiteral("C3"), QStringLiteral("THREE"));
        table.refresh();
    }
    void TearDown() override
    {
        // window is a QPointer, so data() is null if the window was destroyed earlier, and
        // deleting null does nothing.
        delete window.data();
        FormsFixture::TearDown();
    }
    void open(bool withStatement = true)
    {
        // Each call builds a new window. TheHiddenEditAreaIsRemembered depends on this to get a
        // second window after close().
        window = new TestMaintWindow(&engine, withStatement);
        window->show();
        // Making the window active lets the focus and key clicks in type() reach the edit.
        QApplication::setActiveWindow(window);
    }
    // Setting the grid's current index is what moves the fixture's table to that record. For
    // example, row 2 is C3.
    void choose(int row) { window->grid()->setCurrentIndex(window->model().index(row, 0)); }
    // Replaces the whole name. The typed text overwrites the selection that selectAll makes, and
    // an empty text deletes the selection, leaving Name blank.
    void type(const QString& text)
    {
        window->name->setFocus();
        window->name->selectAll();
        if (text.isEmpty())
            QTest::keyClick(window->name, Qt::Key_Delete);
        else
            QTest::keyClicks(window->name, text);
    }

    QPointer<TestMaintWindow> window;
};

TEST_F(DataEntryFormTest, TheGridChoosesTheRecordOfTheEditArea)
{
    open();
    ASSERT_EQ(window->model().rowCount(), 3);
    choose(2);
    EXPECT_EQ(table.fieldByName(QStringLiteral("Control"))->asString(), QStringLiteral("C3"));
    EXPECT_EQ(window->name->text(), QStringLiteral("THREE"));

    // Moving on posts the edit, and the grid shows it.
    type(QStringLiteral("TRES"));
    // Changing the current row posts the pending edit of record 3 before moving on. The database
    // and the grid's model therefore both hold TRES, and the edit shows ONE.
    choose(0);
    EXPECT_EQ(TDatabase::instance().scalar(QStringLiteral("SELECT \"Name\" FROM company.\"Work\" WHERE \"Id\" = 3")).toString(),
              QStringLiteral("TRES"));
    EXPECT_EQ(window->model().displayText(2, QStringLiteral("Name")), QStringLiteral("TRES"));
    EXPECT_EQ(window->name->text(), QStringLiteral("ONE"));
}

TEST_F(DataEntryFormTest, SaveOnlyForAValidRecordBeingEdited)
{
    open();
    choose(1);
    EXPECT_FALSE(window->actSave()->isEnabled());
    type(QString());
    EXPECT_FALSE(window->actSave()->isEnabled()); // required name missing
    type(QStringLiteral("DOS"));
    EXPECT_TRUE(window->actSave()->isEnabled());
    // Save posts the record, so the table leaves edit mode and the grid shows the new name.
    window->actSave()->trigger();
    EXPECT_FALSE(table.inEditMode());
    EXPECT_EQ(window->model().displayText(1, QStringLiteral("Name")), QStringLiteral("DOS"));

    // New appends a record; after saving it the grid shows it.
    window->actNew()->trigger();
    // New puts the table in Insert state with a blank Name. Because of actRequire=Name, Save stays
    // off until a name is typed.
    EXPECT_EQ(table.state(), TDataSet::State::Insert);
    EXPECT_FALSE(window->actSave()->isEnabled());
    type(QStringLiteral("FOUR"));
    window->actSave()->trigger();
    // The saved insert is a fourth row both in the database and in the grid's model.
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(window->model().rowCount(), 4);
}

TEST_F(DataEntryFormTest, DeleteAsksWithTheCaptionsFirstWordAndDeletesEverySelectedRow)
{
    open();
    window->grid()->selectRow(0);
    // Adds C3's row to C1's selection; Select together with Rows extends the selection instead of
    // replacing it.
    window->grid()->selectionModel()->select(window->model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The question is built from "Owner", the first word of the title "Owner Maintenance".
    // Answering No must leave all three rows.
    prompt.answer(QStringLiteral("Delete Owner?"), Prompt::No);
    window->Delete();
    EXPECT_EQ(prompt.said().last().kind, Prompt::Kind::Warning);
    EXPECT_EQ(prompt.said().last().text, QStringLiteral("Delete Owner?"));
    EXPECT_EQ(rows(), 3);

    // A local ScriptedPrompt answering Yes is in scope for the second Delete. That call removes
    // both selected rows and leaves only C2.
    ScriptedPrompt yes;
    yes.answer(QStringLiteral("Delete Owner?"), Prompt::Yes);
    window->Delete();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(window->model().rowCount(), 1);
    EXPECT_EQ(window->model().displayText(0, QStringLiteral("Control")), QStringLiteral("C2"));
}

TEST_F(DataEntryFormTest, ClosingWithChangesAsksTheRightQuestion)
{
    open();
    choose(0);
    type(QStringLiteral("UNO"));
    // The answer is keyed by a part of the question text. Cancel keeps the window open with the
    // change still pending.
    prompt.answer(QStringLiteral("save changes"), Prompt::Cancel);
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("Do you want to save changes?"));

    // Incomplete: only leaving without saving is offered.
    type(QString());
    // With Name blank the record cannot be saved, so the question changes to the incomplete one.
    // Answering No keeps the window.
    prompt.answer(QStringLiteral("Incomplete"), Prompt::No);
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("Incomplete changes will not be saved.\r\nDo you want to exit anyway?"));

    ScriptedPrompt leave;
    // Yes leaves without saving, so the row with Id 1 still holds ONE, not UNO.
    leave.answer(QStringLiteral("Incomplete"), Prompt::Yes);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(TDatabase::instance().scalar(QStringLiteral("SELECT \"Name\" FROM company.\"Work\" WHERE \"Id\" = 1")).toString(),
              QStringLiteral("ONE"));
}

TEST_F(DataEntryFormTest, TheHiddenEditAreaIsRemembered)
{
    open();
    EXPECT_FALSE(window->editAreaHidden());
    // The hidden state outlives the window: close() stores it, and the next window with the same
    // name reads it back.
    window->actEditArea()->trigger();
    EXPECT_TRUE(window->editAreaHidden());
    window->close();
    open();
    EXPECT_TRUE(window->editAreaHidden());
}

TEST_F(DataEntryFormTest, AWindowWithoutAQueryStops)
{
    open(false);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("QuerySource.DataSet undefined for frmTestMaint")});
}

} // namespace
