/*
 * Tests the catalogue of named lists, which is loaded from query-file lines. Each line gives a
 * name, a database, a list type, a statement and an optional parameter. The catalogue runs each
 * statement to collect code and description pairs and answers lookups both ways. It pushes the
 * results into the list controls bound to a list, and reloads them when the statement or parameter
 * changes. The fixture provides a lookup table and points the error log at a test folder, so that
 * loading problems can be read back.
 */
#include "cdv_fixture.h"

#include "validation/cdv_combo_item_list.h"

using namespace raz;

namespace {

class ComboTest : public test::StorageFixture {
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        // Sending the log to a folder under the test root lets tests read its lines. TearDown
        // resets it to an empty folder.
        TCDVErrorLog::instance().setFolder(root.file(QStringLiteral("LOGS")));
        db().exec(QStringLiteral("CREATE TABLE tbls.\"lookup\" (\"TableName\" VARCHAR(20), \"Code\" VARCHAR(10), "
                                 "\"Description\" VARCHAR(40), \"SortOrder\" INTEGER)"));
        // BODY repeats code 4D on purpose, to show that duplicate codes keep every row.
        const QList<QVariantList> rows = {
            {"BODY", "4D", "Four door", 1}, {"BODY", "2D", "Two door", 2}, {"BODY", "4D", "Sedan", 3},
            {"COLOR", "RED", "Red", 1},     {"COLOR", "BLU", "Blue", 2},
        };
        for (const auto& r : rows)
            db().exec(QStringLiteral("INSERT INTO tbls.lookup VALUES (?, ?, ?, ?)"), r);
    }
    void TearDown() override
    {
        TCDVErrorLog::instance().setFolder(QString());
        StorageFixture::TearDown();
    }
};

} // namespace

TEST_F(ComboTest, LoadsListsFromTheQueryFileFormat)
{
    TCDVComboItemList lists;
    lists.loadLines({
        "* lists of the entry windows",
        "BODY,dbTbls,0,\"select code, description from lookup where tablename = 'BODY' order by sortorder\"",
        "SHORT,dbTbls,1",                                                       // three items: ignored
        "COLORS,dbTbls,3,\"select code, description from lookup where tablename = :t\",COLOR",
        "body,dbTbls,0,\"select 'X', 'Y'\"",                                     // a repeated name keeps the first
        "BAD,dbTbls,x,\"select 1\"",                                             // no combo type
        "BROKEN,dbTbls,0,\"select nothing from nowhere\"",                       // a failing statement
        "AFTER,dbTbls,2,\"select code, description from lookup where tablename = 'COLOR'\"",
    }, QStringLiteral("CDVQuery.Txt"));

    // BROKEN still counts as a list, with no codes, so four names remain.
    EXPECT_EQ(lists.count(), 4); // BODY, COLORS, BROKEN (empty), AFTER
    const TCDVComboItem* body = lists.find(QStringLiteral("Body"));
    ASSERT_TRUE(body);
    // A code returned twice keeps both rows; a look-up by code finds the first.
    EXPECT_EQ(body->codes(), QStringList({"4D", "2D", "4D"}));
    EXPECT_EQ(body->descriptions(), QStringList({"Four door", "Two door", "Sedan"}));
    // A lookup by code returns the first row's description (4D gives Four door), and a lookup by
    // description returns its code (Sedan gives 4D). An unknown code or list gives an empty
    // string.
    EXPECT_EQ(lists.description(QStringLiteral("BODY"), QStringLiteral("4D")), QStringLiteral("Four door"));
    EXPECT_EQ(lists.code(QStringLiteral("BODY"), QStringLiteral("Sedan")), QStringLiteral("4D"));
    EXPECT_EQ(lists.description(QStringLiteral("BODY"), QStringLiteral("9Z")), QString());
    EXPECT_EQ(lists.description(QStringLiteral("NOLIST"), QStringLiteral("4D")), QString());

    const TCDVComboItem* colors = lists.find(QStringLiteral("COLORS"));
    ASSERT_TRUE(colors);
    // List type 3 maps to cbtDescCode, and its single parameter fills :t.
    EXPECT_EQ(colors->ComboType(), TCDVComboType::cbtDescCode);
    EXPECT_EQ(colors->codes(), QStringList({"RED", "BLU"})); // the one parameter took "COLOR"
    EXPECT_TRUE(lists.find(QStringLiteral("BROKEN"))->codes().isEmpty());
    EXPECT_EQ(lists.find(QStringLiteral("AFTER"))->codes().size(), 2); // loading went on after the bad lines

    ASSERT_EQ(lists.problems().size(), 2);
    EXPECT_EQ(lists.problems()[0].line, 6);
    EXPECT_EQ(lists.problems()[1].line, 7);
    const QStringList log = TCDVErrorLog::instance().lines();
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log[0].startsWith(QLatin1String("CDV: CDVQuery.Txt line 7: list BROKEN:"))) << qPrintable(log[0]);
}

TEST_F(ComboTest, QueryFileNameLoadsTheFileAndAMissingFileLeavesNoLists)
{
    root.write(QStringLiteral("CDVQuery.Txt"),
               "BODY,dbTbls,0,\"select code, description from lookup where tablename = 'BODY'\"\n");
    TCDVComboItemList lists;
    // Setting the file name loads that file at once. A name that does not exist leaves the
    // catalogue with no lists at all, including those loaded before.
    lists.setQueryFileName(root.file(QStringLiteral("CDVQuery.Txt")));
    EXPECT_EQ(lists.count(), 1);
    lists.setQueryFileName(root.file(QStringLiteral("none.txt")));
    EXPECT_EQ(lists.count(), 0);
}

TEST_F(ComboTest, ChangingStatementOrParameterReloadsAndRefreshesBoundControls)
{
    TCDVComboItemList lists;
    // List type 1 is shown below as cbtShowCode.
    lists.loadLines({"L,dbTbls,1,\"select code, description from lookup where tablename = :t order by sortorder\",BODY"});
    TCDVComboItem* list = lists.find(QStringLiteral("L"));
    QObject window;
    test::FakeControl combo(&window, QStringLiteral("cbBody"), QStringLiteral("VehBody"), cdvkind::ComboBox);
    test::FakeControl radio(&window, QStringLiteral("rgBody"), QStringLiteral("VehBody"), cdvkind::RadioGroup);
    test::FakeControl edit(&window, QStringLiteral("edtBody"), QStringLiteral("VehBody"), cdvkind::Edit);
    // The radio group's current value selects its item once the list is bound. 2D is at index 1.
    radio.value = QStringLiteral("2D");
    // Only list controls are bound: the combo and the radio group count, the edit control is
    // skipped, and binding the combo twice still counts once.
    list->bind(&combo);
    list->bind(&radio);
    list->bind(&edit); // not a list control: ignored
    list->bind(&combo); // bound once
    EXPECT_EQ(list->boundCount(), 2);
    EXPECT_EQ(combo.items, QStringList({"4D", "2D", "4D"}));
    EXPECT_EQ(combo.descriptions, QStringList({"Four door", "Two door", "Sedan"}));
    EXPECT_EQ(combo.comboType, TCDVComboType::cbtShowCode);
    // A radio group shows descriptions as items and keeps codes as values.
    EXPECT_EQ(radio.items, QStringList({"Four door", "Two door", "Sedan"}));
    EXPECT_EQ(radio.values, QStringList({"4D", "2D", "4D"}));
    EXPECT_EQ(radio.columns, 1); // a list of another type than cbtNormal shows one column
    EXPECT_EQ(radio.itemIndex, 1);

    // A new parameter reloads the list and refreshes every bound control. 2D no longer exists, so
    // the radio index becomes -1.
    list->setParam(QStringLiteral("COLOR"));
    EXPECT_EQ(combo.items, QStringList({"RED", "BLU"}));
    EXPECT_EQ(radio.values, QStringList({"RED", "BLU"}));
    EXPECT_EQ(radio.itemIndex, -1);

    list->setSQL(QStringLiteral("select code, description from lookup where tablename = :t and code = 'RED'"));
    EXPECT_EQ(combo.items, QStringList({"RED"}));
    // A statement that fails to run throws RazError, and the bound controls are left empty.
    EXPECT_THROW(list->setSQL(QStringLiteral("select from")), RazError);
    EXPECT_TRUE(combo.items.isEmpty()); // a failed reload empties the list and its controls
}

TEST_F(ComboTest, ANormalListShowsOneRadioColumnPerCode)
{
    TCDVComboItemList lists;
    lists.loadLines({"C,dbTbls,0,\"select code, description from lookup where tablename = 'COLOR'\""});
    QObject window;
    test::FakeControl radio(&window, QStringLiteral("rg"), QStringLiteral("VehColor"), cdvkind::RadioGroup);
    lists.find(QStringLiteral("C"))->bind(&radio);
    // For type 0, the radio group gets one column per code: two colors give two columns.
    EXPECT_EQ(radio.columns, 2);
}
