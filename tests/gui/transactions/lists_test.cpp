/*
 * Tests for the registration and inquiry list windows. Each test seeds rows through the fixture's
 * addRegt or addInquiry, opens a list through the hub's show actions on a parent window, and then
 * drives selection, filters, search, sorting and the list's actions. It then checks the grid
 * contents, the scripted prompts, and what the TTransactionListHooks callbacks were handed. The
 * Open action lands in small stub entry windows registered under the entry actions' names, and
 * their work list is read back to show which rows came ticked. Print tests either record the hook
 * calls as "table:code:keys" strings or forward them to a real TDocumentPrinter, which, with no
 * print server, writes each document as a PDF file.
 */
#include "transactions_fixture.h"

#include "app/app_events.h"
#include "app/clock.h"
#include "app/mox_ini_file.h"
#include "data/sql_list_model.h"
#include "gui/app/dmd_hub.h"
#include "gui/app/frm_parent.h"
#include "gui/forms/custom_entry_form.h"
#include "gui/forms/grid_prefs.h"
#include "gui/forms/list_panel.h"
#include "gui/forms/search_bar.h"
#include "gui/forms/sql_grid.h"
#include "gui/transactions/frm_inqu_list.h"
#include "gui/transactions/frm_regu_list.h"
#include "gui/reports/report_preview.h"
#include "gui/transactions/transaction_windows.h"
#include "printing/document_printer.h"
#include "support/pdf_text.h"
#include "transactions/transaction_list_hooks.h"

#include <QAction>
#include <QFile>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace raz::test {
namespace {

// The entry framework's window on the registration or inquiry table: where
// the lists' Open lands until the real entry windows are registered.
class TestEntryWindow : public TCustomEntryForm {
public:
    // The subclass chooses the engine and its key column. MOXL1 is the same column the
    // registration list shows under the title Status in its preferences.
    explicit TestEntryWindow(TCDV* engine, const QString& key)
    {
        setObjectName(QStringLiteral("frmTestEntry"));
        setEngine(engine, key, QStringLiteral("MOXL1"));
    }
    // Returns the work list in the same "key=TRUE"/"key=FALSE" form that LoadWorkList takes, in
    // the order the items were loaded, so a test can compare it with one string list. TRUE means
    // the item is checked.
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < workList()->count(); ++i)
            out << workList()->item(i)->text() + (workList()->item(i)->checkState() == Qt::Checked ? QStringLiteral("=TRUE") : QStringLiteral("=FALSE"));
        return out;
    }
};
// Q_OBJECT gives each stub its own staticMetaObject. entryWindow() looks the child up by that
// class name, and qobject_cast needs it to tell the two stubs apart.
class TestRegEntry : public TestEntryWindow {
    Q_OBJECT
public:
    // Registrations are keyed by their Control column.
    TestRegEntry() : TestEntryWindow(&TdmProcess::current()->ddvRegT(), QStringLiteral("Control")) {}
};
class TestInqEntry : public TestEntryWindow {
    Q_OBJECT
public:
    // Inquiries are keyed by their Reference column.
    TestInqEntry() : TestEntryWindow(&TdmProcess::current()->ddvInq(), QStringLiteral("Reference")) {}
};

class ListsTest : public TransactionsGuiTest {
protected:
    // The steps run in a fixed order. The base fixture comes first, so the application and its ini
    // files exist. Stored grid layouts for both lists are then erased, so each list opens with its
    // default columns. The real windows are registered before the two stubs take the entry
    // actions. Hooks are reset last, leaving every callback unset until a test sets it.
    void SetUp() override
    {
        TransactionsGuiTest::SetUp();
        // The preference test writes its own layout to this same file after SetUp has erased it.
        auto ini = app().namedIni(QStringLiteral("userprefs.ini"));
        ini->eraseSection(QStringLiteral("frmReguList"));
        ini->eraseSection(QStringLiteral("frmInquList"));
        hub = std::make_unique<TdmdHub>();
        registerTransactionWindows(*hub);
        hub->registerWindow<TestRegEntry>(QStringLiteral("actShowRegEntry"));
        hub->registerWindow<TestInqEntry>(QStringLiteral("actShowInqEntry"));
        window = std::make_unique<TfrmParent>();
        hub->attach(window.get());
        window->show();
        TTransactionListHooks::instance() = {};
    }
    // Hooks are cleared first because the tests' callbacks capture their local variables by
    // reference. Those locals are gone once the test body ends, so the callbacks must be dropped
    // before the window and hub are destroyed. The teardown order then reverses SetUp.
    void TearDown() override
    {
        TTransactionListHooks::instance() = {};
        window.reset();
        hub.reset();
        TransactionsGuiTest::TearDown();
    }

    // Runs the hub action, then finds the opened list among the parent's children by class name.
    // If no such window opened, it records a failed expectation and returns nullptr, so callers
    // that go on must check the pointer themselves.
    template <class List>
    List* open(const char* action)
    {
        hub->execute(QString::fromLatin1(action));
        auto* list = qobject_cast<List*>(window->openChild(QString::fromLatin1(List::staticMetaObject.className())));
        EXPECT_NE(list, nullptr);
        return list;
    }
    TfrmReguList* regList() { return open<TfrmReguList>("actShowRegList"); }
    TfrmInquList* inqList() { return open<TfrmInquList>("actShowInqList"); }

    // Uses displayText, so the values come out as the grid shows them. For an encrypted column
    // that is the clear text, not the stored text.
    static QStringList column(TCustomListForm* list, const char* field)
    {
        QStringList out;
        for (int r = 0; r < list->model().rowCount(); ++r)
            out << list->model().displayText(r, QString::fromLatin1(field));
        return out;
    }
    // Clears the selection first, so afterwards exactly the rows whose key is in keys are
    // selected. Keys with no row are ignored. It matches on the list's own keyColumn, so it works
    // for both lists.
    static void select(TCustomListForm* list, const QStringList& keys)
    {
        list->grid()->clearSelection();
        for (int r = 0; r < list->model().rowCount(); ++r)
            if (keys.contains(list->model().displayText(r, list->keyColumn())))
                list->grid()->selectionModel()->select(list->model().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Clicks the middle of the column's header section, in viewport coordinates, so sorting goes
    // through the header's own click handling as a mouse click would. sectionViewportPosition
    // allows for horizontal scrolling.
    static void clickTitle(TCustomListForm* list, int column)
    {
        QHeaderView* header = list->grid()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    }
    // Returns nullptr when no entry window of that class is open. The archive double-click test
    // relies on this to show that nothing was opened.
    template <class Entry>
    Entry* entryWindow()
    {
        return qobject_cast<Entry*>(window->openChild(QString::fromLatin1(Entry::staticMetaObject.className())));
    }

    std::unique_ptr<TdmdHub> hub;
    std::unique_ptr<TfrmParent> window;
};

// A100 and A300 have status R and A200 has I. Only A100 and A200 are selected, so the entry window
// gets just those two. A100 comes ticked as ready and A200 comes unticked.
TEST_F(ListsTest, OpeningSelectedRegistrationsTicksTheReadyOnes)
{
    addRegt(QStringLiteral("A100"), QStringLiteral("R"), QStringLiteral("DOE"));
    addRegt(QStringLiteral("A200"), QStringLiteral("I"), QStringLiteral("ROE"));
    addRegt(QStringLiteral("A300"), QStringLiteral("R"), QStringLiteral("POE"));
    TfrmReguList* list = regList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Title and Registration"));
    select(list, {QStringLiteral("A100"), QStringLiteral("A200")});
    ASSERT_TRUE(list->actOpen()->isEnabled());
    list->actOpen()->trigger();
    auto* entry = entryWindow<TestRegEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->entries(), (QStringList{QStringLiteral("A100=TRUE"), QStringLiteral("A200=FALSE")}));
}

// D1 has status I, D2 has T, D3 has no status and D4 has R. After a Yes, D1 and D3 are deleted. D2
// is refused with its own message, so D2 and D4 stay, and the selection is emptied.
TEST_F(ListsTest, DeletingRefusesCompletedRegistrationsAndDeletesTheOthers)
{
    addRegt(QStringLiteral("D1"), QStringLiteral("I"));
    addRegt(QStringLiteral("D2"), QStringLiteral("T"));
    addRegt(QStringLiteral("D3"), QString());
    addRegt(QStringLiteral("D4"), QStringLiteral("R"));
    TfrmReguList* list = regList();
    select(list, {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")});
    prompt.answer(QStringLiteral("Delete selected registrations?"), Prompt::Yes);
    list->actDelete()->trigger();
    EXPECT_TRUE(prompt.saw(QStringLiteral("The registration #D2 must be deleted through the review screen")));
    EXPECT_EQ(column(list, "Control"), (QStringList{QStringLiteral("D2"), QStringLiteral("D4")}));
    EXPECT_EQ(list->grid()->selectedCount(), 0);

    // Answered No, nothing goes.
    select(list, {QStringLiteral("D4")});
    // A second scripted prompt answers No to the same question. The table still holds its two rows
    // afterwards.
    ScriptedPrompt no;
    no.answer(QStringLiteral("Delete selected registrations?"), Prompt::No);
    list->actDelete()->trigger();
    EXPECT_EQ(count("Regt"), 2);
}

// C1 lives in the current table. OLD1 is written straight into the archive table with status T,
// because no helper adds archive rows.
TEST_F(ListsTest, TheArchiveViewShowsCompletedRowsAndOffersNoEditing)
{
    addRegt(QStringLiteral("C1"), QStringLiteral("I"));
    TDatabase::instance().exec(QStringLiteral("INSERT INTO %1.\"RegtPg\" (\"Id\", \"Control\", \"TransactionStatus\") VALUES (90, 'OLD1', 'T')")
                                   .arg(TDatabase::instance().schema(QStringLiteral("dbCompany"))));
    QStringList told;
    // Records each table the list switches to, as "list:table".
    TTransactionListHooks::instance().sourceTable = [&](const QString& list, const QString& table) { told << list + ":" + table; };
    TfrmReguList* list = regList();
    select(list, {QStringLiteral("C1")});
    EXPECT_TRUE(list->actImport()->isVisible());
    list->setArchiveView(true);
    EXPECT_EQ(column(list, "Control"), QStringList{QStringLiteral("OLD1")});
    // A row is selected, so the disabled actions below are disabled by the archive view and not by
    // an empty selection.
    list->grid()->selectRow(0);
    EXPECT_FALSE(list->actNew()->isEnabled());
    EXPECT_FALSE(list->actOpen()->isEnabled());
    EXPECT_FALSE(list->actDelete()->isEnabled());
    EXPECT_FALSE(list->actImport()->isVisible());
    EXPECT_TRUE(list->actPrint()->isEnabled());
    // The archive view forces the Complete filter and locks the filter group. Leaving the archive
    // view returns the filter to All.
    EXPECT_EQ(list->filter(), TfrmReguList::Complete);
    EXPECT_FALSE(list->filterGroup()->isEnabled());
    EXPECT_EQ(list->sourceTable(), QStringLiteral("RegtPg.Db"));
    list->setArchiveView(false);
    EXPECT_EQ(list->filter(), TfrmReguList::All);
    EXPECT_TRUE(list->filterGroup()->isEnabled());
    EXPECT_EQ(column(list, "Control"), QStringList{QStringLiteral("C1")});
    // The list holds only the two switches. Opening the registration list reports nothing here,
    // unlike the inquiry list, which reports its table when shown.
    EXPECT_EQ(told, (QStringList{QStringLiteral("frmReguList:RegtPg.Db"), QStringLiteral("frmReguList:Regt.Db")}));
}

// F1 has status I, F2 T, F3 R and F4 V. Row 1 (F2) is made current. Complete keeps F2 and F4, and
// F2 stays current at row 0. Incomplete keeps only F1, so status R falls in neither filter. All
// brings back all four rows.
TEST_F(ListsTest, TheStatusFilterKeepsTheCurrentRowWhileItPasses)
{
    addRegt(QStringLiteral("F1"), QStringLiteral("I"));
    addRegt(QStringLiteral("F2"), QStringLiteral("T"));
    addRegt(QStringLiteral("F3"), QStringLiteral("R"));
    addRegt(QStringLiteral("F4"), QStringLiteral("V"));
    TfrmReguList* list = regList();
    list->grid()->setCurrentIndex(list->model().index(1, 0));
    list->setFilter(TfrmReguList::Complete);
    EXPECT_EQ(column(list, "Control"), (QStringList{QStringLiteral("F2"), QStringLiteral("F4")}));
    EXPECT_EQ(list->model().displayText(list->grid()->currentIndex().row(), QStringLiteral("Control")), QStringLiteral("F2"));
    list->setFilter(TfrmReguList::Incomplete);
    EXPECT_EQ(column(list, "Control"), QStringList{QStringLiteral("F1")});
    list->setFilter(TfrmReguList::All);
    EXPECT_EQ(column(list, "Control").size(), 4);
}

// The owners are SMITH, BLACKSMITH, ASMITHA, Smith and JONES. Typing "smith" becomes the term
// "SMITH", which matches anywhere in the first three. S4, stored in mixed case, is left out, so
// the match is case-sensitive against the upper-cased term.
TEST_F(ListsTest, SearchPassesRowsContainingTheTermAnywhereAsTyped)
{
    for (const auto& [control, owner] : {std::pair{"S1", "SMITH"}, std::pair{"S2", "BLACKSMITH"}, std::pair{"S3", "ASMITHA"},
                                         std::pair{"S4", "Smith"}, std::pair{"S5", "JONES"}})
        addRegt(QString::fromLatin1(control), QStringLiteral("I"), QString::fromLatin1(owner));
    TfrmReguList* list = regList();
    TSearchBar* bar = list->listPanel()->searchBar();
    EXPECT_EQ(bar->columnField(), QStringLiteral("Own1LastName"));
    QTest::keyClicks(bar->termBox(), QStringLiteral("smith"));
    EXPECT_EQ(bar->term(), QStringLiteral("SMITH"));
    EXPECT_EQ(column(list, "Control"), (QStringList{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")}));
    // Clearing the box removes the search and brings back all five rows.
    bar->termBox()->clear();
    EXPECT_EQ(list->model().rowCount(), 5);
}

// The fixture stores Own1Character encrypted. The grid and the model's search both work on the
// decrypted value, so the substring "4567" finds the row.
TEST_F(ListsTest, EncryptedIdentifiersShowAndSearchInClear)
{
    addRegt(QStringLiteral("E1"), QStringLiteral("I"), QStringLiteral("DOE"), {{QStringLiteral("Own1Character"), QStringLiteral("123456789")}});
    auto& db = TDatabase::instance();
    const QString stored = db.scalar(QStringLiteral("SELECT Own1Character FROM %1.\"Regt\"").arg(db.schema(QStringLiteral("dbCompany")))).toString();
    ASSERT_NE(stored, QStringLiteral("123456789")); // kept encrypted
    TfrmReguList* list = regList();
    EXPECT_EQ(column(list, "Own1Character"), QStringList{QStringLiteral("123456789")});
    list->model().setSearch(QStringLiteral("Own1Character"), QStringLiteral("4567"));
    EXPECT_EQ(list->model().rowCount(), 1);
}

// The column index is taken from the model's field list rather than fixed, and the same header
// section is clicked three times. The first click sorts ascending, the second descending, and the
// third ascending again.
TEST_F(ListsTest, ThreeClicksOnATitleSortAscendingDescendingAscending)
{
    for (const auto& [control, owner] : {std::pair{"T1", "MILLER"}, std::pair{"T2", "ADAMS"}, std::pair{"T3", "ZIMMER"}})
        addRegt(QString::fromLatin1(control), QStringLiteral("I"), QString::fromLatin1(owner));
    TfrmReguList* list = regList();
    const int owner = int(list->model().columnFields().indexOf(QStringLiteral("Own1LastName")));
    ASSERT_GE(owner, 0);
    const QStringList up = {QStringLiteral("ADAMS"), QStringLiteral("MILLER"), QStringLiteral("ZIMMER")};
    const QStringList down = {QStringLiteral("ZIMMER"), QStringLiteral("MILLER"), QStringLiteral("ADAMS")};
    for (const QStringList& expected : {up, down, up}) {
        clickTitle(list, owner);
        EXPECT_EQ(column(list, "Own1LastName"), expected);
    }
}

// The width is the text before the first ';'. "x" is not a number and gives 10. "5" is too small
// and gives 10. "120" is kept as it is. The search bar offers exactly the three columns written.
TEST_F(ListsTest, PreferenceWidthsThatAreNoNumberOrTooSmallGiveTen)
{
    auto ini = app().namedIni(QStringLiteral("userprefs.ini"));
    TGridPrefs::write(*ini, QStringLiteral("frmReguList"),
                      {QStringLiteral("Control=x;A;Control;;F"), QStringLiteral("Own1LastName=5;;Owner;;F"), QStringLiteral("MOXL1=120;;Status;;F")});
    TfrmReguList* list = regList();
    EXPECT_EQ(list->grid()->columnWidth(0), 10);
    EXPECT_EQ(list->grid()->columnWidth(1), 10);
    EXPECT_EQ(list->grid()->columnWidth(2), 120);
    EXPECT_EQ(list->listPanel()->searchBar()->columnBox()->count(), 3);
}

// P1 is complete with axle flag Y, P2 is complete, and P3 is incomplete. Each document code prints
// the selected rows it is due for. Code 35 prints only the completed rows, code 25 only the
// flagged completed row, and codes 32 and 41 print all three. Item 38 is hidden for this list.
TEST_F(ListsTest, PrintMenuPicksTheRowsEachDocumentIsDueFor)
{
    addRegt(QStringLiteral("P1"), QStringLiteral("T"), {}, {{QStringLiteral("VehAxle"), QStringLiteral("Y")}});
    addRegt(QStringLiteral("P2"), QStringLiteral("T"));
    addRegt(QStringLiteral("P3"), QStringLiteral("I"));
    QStringList printed;
    TTransactionListHooks::instance().printDocuments = [&](const QString& table, int code, const QStringList& controls) {
        printed << QStringLiteral("%1:%2:%3").arg(table).arg(code).arg(controls.join(QLatin1Char(',')));
    };
    TfrmReguList* list = regList();
    EXPECT_FALSE(list->printItem(38)->isVisible());
    select(list, {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")});
    // Setting the current index can change the selection, so the three rows are selected again
    // after it.
    list->grid()->setCurrentIndex(list->model().index(0, 0));
    select(list, {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")});
    for (int code : {35, 32, 25, 41})
        list->printItem(code)->trigger();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("Regt.Db:35:P1,P2"), QStringLiteral("Regt.Db:32:P1,P2,P3"),
                                    QStringLiteral("Regt.Db:25:P1"), QStringLiteral("Regt.Db:41:P1,P2,P3")}));
}

// The import hook reports 2 added rows and leaves M1 and M2 to open, with its third field set to
// true. M1 exists with status R and comes ticked. M2 has no row and comes unticked.
TEST_F(ListsTest, AnImportRunTellsTheMainWindowAndOpensWhatItLeftInDirectMode)
{
    addRegt(QStringLiteral("M1"), QStringLiteral("R"));
    TTransactionListHooks::instance().importRun = [] {
        return TTransactionListHooks::ImportResult{2, {QStringLiteral("M1"), QStringLiteral("M2")}, true};
    };
    QList<int> announced;
    // The main window's side of the event: it records each count the list announces through
    // importAdded.
    QObject::connect(&TAppEvents::instance(), &TAppEvents::importAdded, window.get(), [&](int n) { announced << n; });
    TfrmReguList* list = regList();
    EXPECT_EQ(list->actImport()->text(), QStringLiteral("&Import"));
    Q_EMIT TAppEvents::instance().importRequested(); // the tray's "Import Deals"
    EXPECT_EQ(announced, QList<int>{2});
    auto* entry = entryWindow<TestRegEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->entries(), (QStringList{QStringLiteral("M1=TRUE"), QStringLiteral("M2=FALSE")}));
}

// Q1 is complete, Q2 is incomplete, and Q3 is complete but marked V, the transfer case. Print is
// off with nothing selected and also off while Q3 is in the selection. For Q2 alone it is on but
// refuses with a message. For Q1 and Q2 it prints only Q1, with code 23.
TEST_F(ListsTest, InquiryListPrintsCompletedInquiriesAndRefusesTransferRows)
{
    addInquiry(QStringLiteral("Q1"), QStringLiteral("T"));
    addInquiry(QStringLiteral("Q2"), QStringLiteral("I"));
    addInquiry(QStringLiteral("Q3"), QStringLiteral("T"), QStringLiteral("V"));
    QStringList printed, told;
    TTransactionListHooks::instance().printDocuments = [&](const QString& table, int code, const QStringList& refs) {
        printed << QStringLiteral("%1:%2:%3").arg(table).arg(code).arg(refs.join(QLatin1Char(',')));
    };
    // Set before the list opens, so the table chosen on showing is recorded.
    TTransactionListHooks::instance().sourceTable = [&](const QString& list, const QString& table) { told << list + ":" + table; };
    TfrmInquList* list = inqList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Inquiry List"));
    EXPECT_EQ(told, QStringList{QStringLiteral("frmInquList:inquiry.db")}); // showing selects the current view
    EXPECT_FALSE(list->actPrint()->isEnabled());
    select(list, {QStringLiteral("Q1"), QStringLiteral("Q3")});
    EXPECT_FALSE(list->actPrint()->isEnabled());
    select(list, {QStringLiteral("Q2")});
    ASSERT_TRUE(list->actPrint()->isEnabled());
    list->actPrint()->trigger();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Please select completed inquiry")));
    select(list, {QStringLiteral("Q1"), QStringLiteral("Q2")});
    list->actPrint()->trigger();
    EXPECT_EQ(printed, QStringList{QStringLiteral("inquiry.db:23:Q1")});

    // Ready inquiries open ticked.
    select(list, {QStringLiteral("Q2")});
    list->actOpen()->trigger();
    ASSERT_NE(entryWindow<TestInqEntry>(), nullptr);
    EXPECT_EQ(entryWindow<TestInqEntry>()->entries(), QStringList{QStringLiteral("Q2=FALSE")});
}

// ARC1 is written straight into the inquiry archive table. Double-clicking it in the archive view
// prints its printout with code 23 and opens no entry window.
TEST_F(ListsTest, InquiryArchiveDoubleClickPrintsAndDeleteTakesEverySelectedInquiry)
{
    addInquiry(QStringLiteral("W1"), QStringLiteral("T"));
    addInquiry(QStringLiteral("W2"), QStringLiteral("R"));
    TDatabase::instance().exec(QStringLiteral("INSERT INTO %1.\"inqArc\" (\"Id\", \"Reference\", \"TransStat\") VALUES (80, 'ARC1', 'T')")
                                   .arg(TDatabase::instance().schema(QStringLiteral("dbCompany"))));
    QStringList printed;
    TTransactionListHooks::instance().printDocuments = [&](const QString& table, int code, const QStringList& refs) {
        printed << QStringLiteral("%1:%2:%3").arg(table).arg(code).arg(refs.join(QLatin1Char(',')));
    };
    TfrmInquList* list = inqList();
    list->setArchiveView(true);
    list->grid()->selectRow(0);
    const QModelIndex cell = list->model().index(0, 0);
    // The signal is emitted directly rather than by a mouse double-click, so the test does not
    // depend on the double-click interval.
    Q_EMIT list->grid()->doubleClicked(cell);
    EXPECT_EQ(printed, QStringList{QStringLiteral("inqArc.db:23:ARC1")});
    EXPECT_EQ(entryWindow<TestInqEntry>(), nullptr);

    list->setArchiveView(false);
    select(list, {QStringLiteral("W1"), QStringLiteral("W2")});
    // Unlike registrations, the completed inquiry W1 is not refused. Both selected inquiries go,
    // and the grid empties.
    prompt.answer(QStringLiteral("Delete selected inquiries?"), Prompt::Ok);
    list->actDelete()->trigger();
    EXPECT_EQ(count("Inquiry"), 0);
    EXPECT_EQ(list->model().rowCount(), 0);
}

// Both lists print through their menus with the real document printer: on a
// machine without a printer each document is saved as a PDF file in the
// company's Printer folder and the clerk is told where.
TEST_F(ListsTest, BothListsPrintDocumentsFromTheirMenusAndSayWhyAnItemCannotPrint)
{
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/raz-test-cups.sock")); // no printer, as in CI
    // The hooks forward to a real printer object that lives on this test's stack, so TearDown
    // clears them before the object is gone.
    TDocumentPrinter documents;
    TTransactionListHooks::instance().printDocument = [&](const QString& table, int code, const QString& control) {
        documents.PrintDocument(table, code, control);
    };
    TTransactionListHooks::instance().printDocuments = [&](const QString& table, int code, const QStringList& keys) {
        documents.PrintDocuments(table, code, keys);
    };
    addRegt(QStringLiteral("PR1"), QStringLiteral("T"), QStringLiteral("HOLLOWAY"), {{QStringLiteral("PlateTagCode"), QStringLiteral("N")}});
    addRegt(QStringLiteral("PR2"), QStringLiteral("T"), QStringLiteral("ABERNATHY"), {{QStringLiteral("PlateTagCode"), QStringLiteral("MC")}});
    addRegt(QStringLiteral("PR3"), QStringLiteral("I"), QStringLiteral("CASTELLANO"), {{QStringLiteral("PlateTagCode"), QStringLiteral("N")}});
    // Each document file is named after the folder, the day in yyyyMMdd form, the document's name
    // and the control. For example, code 35 for PR1 becomes <day>TitleApplicationPR1.pdf.
    const QString folder = company().CompanyPath() + QStringLiteral("Printer/");
    const QString day = Clock::today().toString(QStringLiteral("yyyyMMdd"));

    TfrmReguList* list = regList();
    // Makes the row both the current row and the only selected one. The print items depend on
    // both.
    const auto current = [list](const QString& control) {
        for (int r = 0; r < list->model().rowCount(); ++r)
            if (list->model().displayText(r, QStringLiteral("Control")) == control)
                list->grid()->setCurrentIndex(list->model().index(r, 0));
        select(list, {control});
    };
    // Ctrl+P drops the document menu down; the keyboard picks the first document.
    current(QStringLiteral("PR1"));
    // The window must be active for the Ctrl+P shortcut to reach the grid.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    list->grid()->setFocus();
    QTest::keyClick(list->grid(), Qt::Key_P, Qt::ControlModifier);
    QMenu* menu = list->printMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(list->printItem(25)->toolTip(),
              QStringLiteral("Prints for completed registrations with a speed title (axle flag Y): select one first"));
    EXPECT_FALSE(list->printItem(25)->isEnabled());
    // Item 25 is disabled for PR1, which has no axle flag. One Down therefore has to land on item
    // 35 as the first item the keyboard can reach.
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction(), list->printItem(35));
    QTest::keyClick(menu, Qt::Key_Return);
    const QString title = folder + day + QStringLiteral("TitleApplicationPR1.pdf");
    // On failure, the prompts shown so far are printed, since they say why no file was written.
    ASSERT_TRUE(QFile::exists(title)) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pdfText(title).contains(QStringLiteral("HOLLOWAY")));
    EXPECT_TRUE(prompt.saw(QStringLiteral("No printer is set up: the document was saved to PDF as\n") + QDir::toNativeSeparators(title)));

    // A motorcycle plate prints nothing, and an incomplete registration only
    // the documents that print before completion; the items say so.
    current(QStringLiteral("PR2"));
    // Refreshes each print item's enabled state and tooltip for the new current row before they
    // are read.
    list->updatePrintItems();
    EXPECT_FALSE(list->printItem(35)->isEnabled());
    EXPECT_EQ(list->printItem(35)->toolTip(), QStringLiteral("Motorcycle plates (MC, MU) print no documents"));
    // PR3 is incomplete. Item 27 stays off with its reason, while item 32 prints and writes its
    // pull ticket.
    current(QStringLiteral("PR3"));
    list->updatePrintItems();
    EXPECT_FALSE(list->printItem(27)->isEnabled());
    EXPECT_EQ(list->printItem(27)->toolTip(), QStringLiteral("Prints for completed registrations: select one first"));
    ASSERT_TRUE(list->printItem(32)->isEnabled());
    list->printItem(32)->trigger();
    EXPECT_TRUE(QFile::exists(folder + day + QStringLiteral("PullTicketPR3.pdf")));

    // The inquiry list's Print: the completed inquiry's printout.
    addInquiry(QStringLiteral("PQ1"), QStringLiteral("T"));
    addInquiry(QStringLiteral("PQ2"), QStringLiteral("T"), QStringLiteral("V"));
    TfrmInquList* inquiries = inqList();
    select(inquiries, {QStringLiteral("PQ2")});
    // PQ2 is the transfer inquiry, so Print is off and its tooltip says why.
    EXPECT_FALSE(inquiries->actPrint()->isEnabled());
    EXPECT_EQ(inquiries->actPrint()->toolTip(),
              QStringLiteral("Transfer inquiries have no inquiry printout: leave them out of the selection"));
    select(inquiries, {QStringLiteral("PQ1")});
    ASSERT_TRUE(inquiries->actPrint()->isEnabled());
    inquiries->grid()->setFocus();
    // On the inquiry list, Ctrl+P prints at once and drops no menu.
    QTest::keyClick(inquiries->grid(), Qt::Key_P, Qt::ControlModifier);
    const QString printout = folder + day + QStringLiteral("InquiryPQ1.pdf");
    ASSERT_TRUE(QFile::exists(printout)) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pdfText(printout).contains(QStringLiteral("PQ1")));
}

// With "Display" chosen (DisplayReport), a sending run's inquiry printout
// opens in the print preview instead of going to the printer.
TEST_F(ListsTest, DisplayReportShowsTheInquiryPrintoutInThePreview)
{
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/raz-test-cups.sock"));
    // Routes report output through the window. Both outputs are reset at the end, so later tests
    // get the defaults again.
    TReportPreview::installOutputs(window.get());
    addInquiry(QStringLiteral("PV1"), QStringLiteral("T"));
    app().setDisplayReport(true);
    TDocumentPrinter documents;
    QString shown;
    bool seen = false;
    // This must be armed before printInquiry. The preview is modal and blocks the call, so
    // onNextDialog's timer, polling every 10 ms for up to 300 tries, has to find the dialog and
    // close it from inside that modal loop.
    onNextDialog([&](QDialog* preview) {
        shown = preview->windowTitle();
        preview->reject();
    }, &seen);
    documents.printInquiry(QStringLiteral("PV1"), false);
    // The display setting is restored before the checks, so a failing expectation does not leave
    // it on.
    app().setDisplayReport(false);
    ReportOutputs::setPreview({});
    ReportOutputs::setPrinter({});
    EXPECT_TRUE(seen);
    EXPECT_EQ(shown, QStringLiteral("Inquiry"));
    EXPECT_TRUE(documents.takeWrittenFiles().isEmpty()); // nothing went to a printer or a file
    EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace raz::test

#include "lists_test.moc"
