/*
 * Tests TSqlListModel against a company table that each test creates afresh. The table has
 * integer, string, date, memo and currency columns, and rows are inserted with plain SQL. Each
 * test opens a model on a statement that names the table by its file name ("Regt.db"). The tests
 * then check key-only opening with block fetching, SQL ordering, and searching on displayed text.
 * They also check columns from a layout, refresh after outside changes, statements read whole, and
 * failure on an unknown table. The memo column holds text encrypted with a fixed passphrase, so
 * reading it in clear needs the callback given to setEncryptedColumns.
 */
#include "data/cdv_enc_base.h"
#include "data/sql_list_model.h"
#include "storage_fixture.h"

#include <QDate>

using namespace raz;

namespace {

class SqlListModelTest : public test::StorageFixture {
protected:
    // The base SetUp binds dbCompany to a fresh temporary folder, so the table created here starts
    // empty in every test. Each column's type text comes from declaredType for the field type and
    // width.
    void SetUp() override
    {
        StorageFixture::SetUp();
        // The passphrase must be set before add() encrypts anything and before the model's
        // callback decrypts it.
        enc.setPassphrase(QStringLiteral("list-model-test"));
        db().exec(QStringLiteral("CREATE TABLE company.\"Regt\" (\"Id\" %1, \"Control\" %2, \"Own1LastName\" %3, \"DMVDate\" %4, "
                                 "\"Own1Character\" %5, \"Cost\" %6)")
                      .arg(declaredType(TFieldType::Integer, 0), declaredType(TFieldType::String, 8),
                           declaredType(TFieldType::String, 45), declaredType(TFieldType::Date, 0),
                           declaredType(TFieldType::Memo, 0), declaredType(TFieldType::Currency, 0)));
    }

    // Invalid dates and empty id numbers are stored as NULL. Dates are stored as ISO text, and id
    // numbers as encrypted text. Cost is id * 1.5, so id 5 stores 7.5, which the Cost search case
    // relies on.
    void add(int id, const QString& control, const QVariant& last, const QDate& date = {}, const QString& idNumber = {})
    {
        db().exec(QStringLiteral("INSERT INTO company.\"Regt\" VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, control, last, date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(),
                   idNumber.isEmpty() ? QVariant() : enc.encrypt(idNumber), id * 1.5});
    }

    // Collects one field's displayed text for every row the model currently shows, in its current
    // order and under its current search.
    QStringList column(const TSqlListModel& m, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.displayText(r, field);
        return out;
    }

    TCDVEncBase enc;
};

// The Control values are zero-padded to five digits, so row i + 1 gets "C0000" padding up to five
// places.
TEST_F(SqlListModelTest, OpensWithKeysOnlyAndFetchesRowsInBlocks)
{
    // The thousand inserts run inside one transaction.
    db().exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= 1000; ++i)
        add(i, QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("NAME%1").arg(i));
    db().exec(QStringLiteral("COMMIT"));

    TSqlListModel m;
    m.setDatabaseName(QStringLiteral("dbCompany"));
    m.setStatement(QStringLiteral("select * from \"Regt.db\""));
    m.open();
    // open() only counts the keys: all 1000 rows are known, but none of their fields have been
    // read yet.
    EXPECT_EQ(m.rowCount(), 1000);
    EXPECT_EQ(m.fetchedRowCount(), 0);
    EXPECT_EQ(m.fields(), (QStringList{"Id", "Control", "Own1LastName", "DMVDate", "Own1Character", "Cost"}));

    // Row 700 holds id 701, so its Control is "C00701". The field name "control" is matched
    // despite the lower case, and reading it fetches exactly one block.
    EXPECT_EQ(m.displayText(700, QStringLiteral("control")), QStringLiteral("C00701"));
    EXPECT_EQ(m.fetchedRowCount(), TSqlListModel::Block);
    EXPECT_EQ(m.value(700, QStringLiteral("Id")).toInt(), 701);
    EXPECT_EQ(m.rowOfKey(m.keyAt(700)), 700);
    // Row 1000 is one past the last row, and keyAt returns -1 for it.
    EXPECT_EQ(m.keyAt(1000), -1);
}

TEST_F(SqlListModelTest, OrdersInSqlBothWays)
{
    add(1, QStringLiteral("B"), QStringLiteral("X"));
    add(2, QStringLiteral("C"), QStringLiteral("Y"));
    add(3, QStringLiteral("A"), QVariant());
    TSqlListModel m;
    m.setStatement(QStringLiteral("select * from \"Regt.db\""));
    m.setDatabaseName(QStringLiteral("dbCompany"));
    m.open();
    // The second argument selects descending order, so false sorts "A", "B", "C".
    m.setOrder(QStringLiteral("Control"), false);
    EXPECT_EQ(column(m, QStringLiteral("Control")), (QStringList{"A", "B", "C"}));
    m.setOrder(QStringLiteral("Control"), true);
    EXPECT_EQ(column(m, QStringLiteral("Control")), (QStringList{"C", "B", "A"}));
    // A name the statement lacks is no order at all (rowid order).
    m.setOrder(QStringLiteral("Owner1LastName"), false);
    EXPECT_EQ(column(m, QStringLiteral("Control")), (QStringList{"B", "C", "A"}));
}

// Searching keeps rows whose displayed text contains the term with matching case. An empty or
// all-blank term, an unknown field or an empty field name keeps every row. Row 5 has a NULL last
// name, so it never matches "SMITH".
TEST_F(SqlListModelTest, SearchIsCaseSensitiveContainmentOfTheDisplayText)
{
    add(1, QStringLiteral("1"), QStringLiteral("SMITH"), QDate(2024, 3, 15), QStringLiteral("123456789"));
    add(2, QStringLiteral("2"), QStringLiteral("BLACKSMITHS"), QDate(2023, 12, 1), QStringLiteral("555123"));
    add(3, QStringLiteral("3"), QStringLiteral("GOLDSMITH"), QDate(2024, 3, 16));
    add(4, QStringLiteral("4"), QStringLiteral("Smith"));
    add(5, QStringLiteral("5"), QVariant());

    TSqlListModel m;
    m.setDatabaseName(QStringLiteral("dbCompany"));
    m.setStatement(QStringLiteral("select * from \"Regt.db\""));
    // The callback turns the stored encrypted text into clear text, and both display and search
    // use that clear text.
    m.setEncryptedColumns({QStringLiteral("Own1Character")}, [this](const QString& s) { return enc.readText(s); });
    m.open();

    struct Case {
        const char* field;
        const char* term;
        QStringList controls;
    };
    // Dates display as MM/dd/yyyy, so "03/1" matches 03/15/2024 and 03/16/2024 but not 12/01/2023.
    // The ISO text that is actually stored ("2024-03") matches nothing.
    const Case cases[] = {
        {"Own1LastName", "SMITH", {"1", "2", "3"}},   // at the start, inside, at the end; not "Smith"
        {"Own1LastName", "smith", {}},
        {"Own1LastName", "", {"1", "2", "3", "4", "5"}},
        {"Own1LastName", "  ", {"1", "2", "3", "4", "5"}},
        {"DMVDate", "03/1", {"1", "3"}},                // dates as shown, not as stored
        {"DMVDate", "2024-03", {}},
        {"Own1Character", "5123", {"2"}},               // encrypted, searched in clear
        {"Cost", "7.5", {"5"}},
        {"NoSuchColumn", "SMITH", {"1", "2", "3", "4", "5"}},
        {"", "SMITH", {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " / " + c.term);
        m.setSearch(QLatin1String(c.field), QLatin1String(c.term));
        EXPECT_EQ(column(m, QStringLiteral("Control")), c.controls);
    }
    // The last case keeps all five rows, so row 4 is control 5, whose id number was stored as
    // NULL.
    EXPECT_EQ(m.displayText(4, QStringLiteral("Own1Character")), QString()); // control 5 has none
    EXPECT_EQ(m.displayText(0, QStringLiteral("Own1Character")), QStringLiteral("123456789"));
    // Only control 2 contains "BLACK", so it becomes row 0; row numbers follow the filtered list.
    m.setSearch(QStringLiteral("Own1LastName"), QStringLiteral("BLACK"));
    EXPECT_EQ(m.displayText(0, QStringLiteral("Own1Character")), QStringLiteral("555123"));
    EXPECT_EQ(m.displayText(0, QStringLiteral("DMVDate")), QStringLiteral("12/01/2023"));
}

TEST_F(SqlListModelTest, ColumnsFromTheLayoutAndRefreshAfterChanges)
{
    add(1, QStringLiteral("A1"), QStringLiteral("ONE"));
    add(2, QStringLiteral("A2"), QStringLiteral("TWO"));
    TSqlListModel m;
    m.setDatabaseName(QStringLiteral("dbCompany"));
    m.setStatement(QStringLiteral("select * from \"Regt.db\""));
    // A field the statement lacks still takes a column, but its data is invalid. An empty header
    // falls back to the field name, as the checks on columns 1 and 2 show.
    m.setColumns({QStringLiteral("Control"), QStringLiteral("Missing"), QStringLiteral("Own1LastName")},
                 {QStringLiteral("Control No"), QStringLiteral("Gone"), QString()});
    m.open();
    ASSERT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Control No"));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Own1LastName"));
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), QStringLiteral("A2"));
    EXPECT_FALSE(m.data(m.index(1, 1)).isValid());

    // These changes are made outside the model, so it shows them only after refresh().
    db().exec(QStringLiteral("DELETE FROM company.\"Regt\" WHERE \"Control\" = 'A1'"));
    db().exec(QStringLiteral("UPDATE company.\"Regt\" SET \"Own1LastName\" = 'CHANGED'"));
    m.refresh();
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), QStringLiteral("CHANGED"));
}

// The statement selects a computed column under a where clause. Unlike the key-only open above,
// both rows are fetched at open, and search and order still work on the computed "Shout".
TEST_F(SqlListModelTest, StatementOfSeveralTablesIsReadWhole)
{
    add(1, QStringLiteral("A1"), QStringLiteral("ONE"));
    add(2, QStringLiteral("A2"), QStringLiteral("TWO"));
    TSqlListModel m;
    m.setDatabaseName(QStringLiteral("dbCompany"));
    m.setStatement(QStringLiteral("select Control, Own1LastName || '!' as Shout from \"Regt.db\" where Id > 0"));
    m.open();
    EXPECT_EQ(m.fetchedRowCount(), 2);
    m.setSearch(QStringLiteral("Shout"), QStringLiteral("TWO!"));
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.displayText(0, QStringLiteral("Control")), QStringLiteral("A2"));
    // An empty field and an empty term clear the search.
    m.setSearch(QString(), QString());
    m.setOrder(QStringLiteral("Shout"), true);
    // "TWO!" sorts after "ONE!", so descending order puts A2 first.
    EXPECT_EQ(column(m, QStringLiteral("Control")), (QStringList{"A2", "A1"}));
}

TEST_F(SqlListModelTest, RefusedStatementLeavesTheModelClosed)
{
    TSqlListModel m;
    m.setDatabaseName(QStringLiteral("dbCompany"));
    m.setStatement(QStringLiteral("select * from \"NoSuchTable.db\""));
    // The table has no backing in the database, so open() throws, and the model stays closed with
    // no rows.
    EXPECT_THROW(m.open(), std::exception);
    EXPECT_FALSE(m.isOpen());
    EXPECT_EQ(m.rowCount(), 0);
}

} // namespace
