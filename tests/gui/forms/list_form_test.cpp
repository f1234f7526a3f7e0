/*
 * Tests TCustomListForm through TestListWindow, a list over company."Work" with Control as key and
 * "WorkPg" as the archive table. The tests cover columns and sort taken from userprefs.ini,
 * sorting by clicking titles, the search bar, opening selected rows, switching views and writing
 * the layout back on close. Preference lines such as "Control=80;A;Control No;;F" give, as the
 * tests use them, a width, a sort flag (A or D) and a title. SetUp seeds four rows, two with
 * control A1 and two ready (status R), plus one row in the archive table.
 */
#include "forms_fixture.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"
#include "data/sql_list_model.h"
#include "gui/forms/custom_list_form.h"
#include "gui/forms/grid_prefs.h"
#include "gui/forms/list_panel.h"
#include "gui/forms/search_bar.h"
#include "gui/forms/sql_grid.h"

#include <QAction>
#include <QFile>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>

using namespace raz;
using namespace raz::test;

namespace {

// RowReady treats a TransactionStatus starting with R as ready. OpenEntryWindow and ViewChanged
// only record their calls, and "<new>" marks a call made without pairs.
class TestListWindow : public TCustomListForm {
public:
    TestListWindow() : TCustomListForm(QStringLiteral("frmTestList"))
    {
        setKeyColumn(QStringLiteral("Control"));
        setViewTables(QStringLiteral("Work.Db"), QStringLiteral("WorkPg.Db"));
        setPresetSearchColumn(QStringLiteral("Name"));
    }
    bool RowReady(int row) const override { return model().displayText(row, QStringLiteral("TransactionStatus")).startsWith(QLatin1Char('R')); }
    void OpenEntryWindow(const std::optional<QStringList>& pairs) override { opened << (pairs ? *pairs : QStringList{QStringLiteral("<new>")}); }
    void ViewChanged(bool archive) override { views << archive; }

    QList<QStringList> opened;
    QList<bool> views;
};

class ListFormTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        // WorkPg copies Work's columns while Work is still empty, so it starts with no rows.
        TDatabase::instance().exec(QStringLiteral("CREATE TABLE company.\"WorkPg\" AS SELECT * FROM company.\"Work\""));
        addRow(1, QStringLiteral("B2"), QStringLiteral("SMITH"));
        addRow(2, QStringLiteral("A1"), QStringLiteral("BLACKSMITH"));
        addRow(3, QStringLiteral("C3"), QStringLiteral("Smith"));
        addRow(4, QStringLiteral("A1"), QStringLiteral("JONES")); // the same control twice
        // Makes rows 1 (B2) and 4 (A1) ready.
        TDatabase::instance().exec(QStringLiteral("UPDATE company.\"Work\" SET \"TransactionStatus\" = 'R' WHERE \"Id\" IN (1, 4)"));
        TDatabase::instance().exec(QStringLiteral("INSERT INTO company.\"WorkPg\" (\"Id\", \"Control\", \"Name\") VALUES (9, 'OLD1', 'ARCHIVED')"));
    }
    void TearDown() override
    {
        delete window.data();
        FormsFixture::TearDown();
    }

    void writePrefs(const QStringList& lines)
    {
        auto ini = app().namedIni(QStringLiteral("userprefs.ini"));
        // Written through TGridPrefs, so the section has the line form the window reads.
        TGridPrefs::write(*ini, QStringLiteral("frmTestList"), lines);
    }
    QStringList prefs() { return app().namedIni(QStringLiteral("userprefs.ini"))->readSection(QStringLiteral("frmTestList")); }

    void open(const QString& statement = QStringLiteral("select * from \"Work.Db\""))
    {
        window = new TestListWindow;
        // The statement is set before openList. Without it, the list only prompts, as
        // AListWithoutAStatementStops shows.
        window->setBaseStatement(QStringLiteral("dbCompany"), statement);
        window->openList();
        window->show();
        QApplication::setActiveWindow(window);
    }
    QStringList column(const QString& field)
    {
        QStringList out;
        for (int r = 0; r < window->model().rowCount(); ++r)
            out << window->model().displayText(r, field);
        return out;
    }
    void clickTitle(int column)
    {
        QHeaderView* header = window->grid()->horizontalHeader();
        // Clicks 5 pixels into the given column's title, halfway down the header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    QPointer<TestListWindow> window;
};

TEST_F(ListFormTest, ColumnsWidthsAndSortComeFromThePreferences)
{
    // Only Control carries A, so the list opens sorted by Control ascending, with that order
    // appended to the statement.
    writePrefs({QStringLiteral("Control=80;A;Control No;;F"), QStringLiteral("Name=wide;;Owner;;F"), QStringLiteral("Id=5;;Id;;F")});
    {
        // A line without a field name, as a hand-edited file may hold (the
        // settings store refuses to write one).
        QFile file(app().namedIni(QStringLiteral("userprefs.ini"))->fileName());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(" =40;;Nothing;;F\n");
    }
    open();
    // The line without a field name adds no column, so three columns appear and the search bar
    // offers three.
    EXPECT_EQ(window->model().columnFields(), (QStringList{"Control", "Name", "Id"}));
    EXPECT_EQ(window->model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Control No"));
    EXPECT_EQ(window->grid()->columnWidth(0), 80);
    EXPECT_EQ(window->grid()->columnWidth(1), 10); // not a number
    EXPECT_EQ(window->grid()->columnWidth(2), 10); // below 10
    EXPECT_EQ(window->listPanel()->statementText(), QStringLiteral("select * from \"Work.Db\"\n order by Control"));
    EXPECT_EQ(column(QStringLiteral("Control")), (QStringList{"A1", "A1", "B2", "C3"}));
    EXPECT_EQ(window->listPanel()->searchBar()->columnBox()->count(), 3);
    EXPECT_EQ(window->listPanel()->searchBar()->columnField(), QStringLiteral("Name")); // the preset
}

TEST_F(ListFormTest, ClickingTheSameTitleThreeTimesSortsAscendingDescendingAscending)
{
    writePrefs({QStringLiteral("Control=80;;Control No;;F"), QStringLiteral("Name=90;;Owner;;F")});
    open();
    EXPECT_EQ(window->listPanel()->statementText(), QStringLiteral("select * from \"Work.Db\""));
    // Clicks go ascending, descending, then ascending again. Ascending puts uppercase SMITH before
    // Smith.
    const QStringList expected[] = {{"BLACKSMITH", "JONES", "SMITH", "Smith"},
                                    {"Smith", "SMITH", "JONES", "BLACKSMITH"},
                                    {"BLACKSMITH", "JONES", "SMITH", "Smith"}};
    for (const QStringList& e : expected) {
        clickTitle(1);
        EXPECT_EQ(column(QStringLiteral("Name")), e);
    }
    // The third click is ascending, so the statement gains an "order by Name" line, and a fourth
    // click makes it desc.
    EXPECT_EQ(window->listPanel()->statementText(), QStringLiteral("select * from \"Work.Db\"\n order by Name"));
    clickTitle(1);
    EXPECT_EQ(window->listPanel()->statementText(), QStringLiteral("select * from \"Work.Db\"\n order by Name desc"));

    // "Remove Sort" goes back to the statement's first line.
    window->listPanel()->actRemoveSort()->trigger();
    EXPECT_EQ(window->listPanel()->statementText(), QStringLiteral("select * from \"Work.Db\""));
    EXPECT_EQ(column(QStringLiteral("Id")), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(ListFormTest, SearchKeepsRowsWhoseColumnContainsTheTermAsTyped)
{
    writePrefs({QStringLiteral("Control=80;;Control No;;F"), QStringLiteral("Name=90;;Owner;;F")});
    open();
    TSearchBar* search = window->listPanel()->searchBar();
    EXPECT_FALSE(search->columnBox()->isEnabled());
    // The column box is enabled only while the term box has the focus. It is disabled again once
    // the grid takes the focus.
    QTest::mouseClick(search->termBox(), Qt::LeftButton);
    EXPECT_TRUE(search->columnBox()->isEnabled());
    // Typed text is upper-cased and matched as a substring with case kept, so Smith (Id 3) drops
    // out.
    QTest::keyClicks(search->termBox(), QStringLiteral("smith"));
    EXPECT_EQ(search->term(), QStringLiteral("SMITH"));
    EXPECT_EQ(column(QStringLiteral("Name")), (QStringList{"SMITH", "BLACKSMITH"})); // "Smith" differs in case
    // No control contains SMITH, so switching the search column empties the list. Clearing the
    // term brings all four rows back.
    search->setColumnField(QStringLiteral("Control"));
    EXPECT_EQ(window->model().rowCount(), 0);
    search->termBox()->clear();
    EXPECT_EQ(window->model().rowCount(), 4);
    window->grid()->setFocus();
    EXPECT_FALSE(search->columnBox()->isEnabled());
}

TEST_F(ListFormTest, OpenPairsEachKeyOnceAndTheViewsSwitchTables)
{
    writePrefs({QStringLiteral("Control=80;A;Control No;;F")});
    open();
    // Open needs a selection.
    EXPECT_FALSE(window->actOpen()->isEnabled());
    window->grid()->selectAll();
    EXPECT_TRUE(window->actOpen()->isEnabled());
    window->actOpen()->trigger();
    ASSERT_EQ(window->opened.size(), 1);
    // Each control appears once, in the grid's order. Its flag comes from RowReady of its first
    // row: the first A1 row is not ready, so A1=FALSE, though the other A1 row (Id 4) is ready.
    EXPECT_EQ(window->opened[0], (QStringList{"A1=FALSE", "B2=TRUE", "C3=FALSE"})); // A1's first row decides
    window->actNew()->trigger();
    EXPECT_EQ(window->opened.last(), QStringList{QStringLiteral("<new>")});

    // The archive view swaps the base statement to WorkPg and reports true to ViewChanged. Only
    // Print stays usable, and Import is hidden.
    window->setArchiveView(true);
    EXPECT_EQ(window->listPanel()->baseStatement(), QStringLiteral("select * from \"WorkPg.Db\""));
    EXPECT_EQ(column(QStringLiteral("Control")), QStringList{QStringLiteral("OLD1")});
    EXPECT_EQ(window->views, QList<bool>{true});
    window->grid()->selectAll();
    EXPECT_FALSE(window->actNew()->isEnabled());
    EXPECT_FALSE(window->actOpen()->isEnabled());
    EXPECT_FALSE(window->actDelete()->isEnabled());
    EXPECT_TRUE(window->actPrint()->isEnabled());
    EXPECT_FALSE(window->actImport()->isVisible());
    window->setArchiveView(false);
    // Back in the working view, the four rows and the Import action return.
    EXPECT_EQ(window->model().rowCount(), 4);
    EXPECT_TRUE(window->actImport()->isVisible());
}

TEST_F(ListFormTest, ClosingWritesTheLayoutInTheLineFormat)
{
    writePrefs({QStringLiteral("Control=80;;Control No;;F"), QStringLiteral("Name=90;;Owner;;F")});
    open();
    // Unchanged: the section stays as it was.
    window->close();
    EXPECT_EQ(prefs(), (QStringList{"Control=80;;Control No;;F", "Name=90;;Owner;;F"}));

    open();
    // Two clicks leave Name sorted descending and Control widened to 120, and close() writes both.
    clickTitle(1);
    clickTitle(1);
    window->grid()->setColumnWidth(0, 120);
    window->close();
    EXPECT_EQ(prefs(), (QStringList{"Control=120;;Control No;;F", "Name=90;D;Owner;;F"}));

    // A moved column rewrites every line at once, titles as field names.
    open();
    // The write happens during moveSection, before close, with the titles replaced by field names
    // and no sort flag. The close that follows writes the titles and Name's D back.
    window->grid()->horizontalHeader()->moveSection(1, 0);
    EXPECT_EQ(prefs(), (QStringList{"Name=90;;Name;;F", "Control=120;;Control;;F"}));
    window->close();
    EXPECT_EQ(prefs(), (QStringList{"Name=90;D;Owner;;F", "Control=120;;Control No;;F"}));
}

TEST_F(ListFormTest, AListWithoutAStatementStops)
{
    window = new TestListWindow;
    // No base statement was set, so openList only raises the "QuerySource.DataSet undefined"
    // prompt.
    window->openList();
    window->show();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("QuerySource.DataSet undefined for frmTestList")});
}

} // namespace
