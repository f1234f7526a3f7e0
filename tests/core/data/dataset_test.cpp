/*
 * Tests the dataset layer over the test database. It covers TTable and TQuery opened by alias and
 * file name, field setters and getters, Insert, Edit and Browse states on post and cancel, events,
 * navigation, locate and lookup, parameter binding, path tokens, alias rebinding, nested
 * transactions and TDataSource signals. Before each test, DataSetTest builds a Regt table with
 * typed columns and a unique index on Control. Its helpers count rows and append one row through
 * the dataset.
 */
#include "app/raz_error.h"
#include "data/data_source.h"
#include "data/query.h"
#include "data/sql_transaction.h"
#include "data/table.h"
#include "storage_fixture.h"

#include <QSignalSpy>

using namespace raz;

namespace {
class DataSetTest : public test::StorageFixture {
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        // Regt has one column for each kind under test: integer, text, date, boolean, currency and
        // auto-increment.
        db().exec(QStringLiteral(
            "CREATE TABLE company.\"Regt\" (\"Id\" INTEGER, \"Control\" VARCHAR(8), \"Status\" VARCHAR(1), "
            "\"AppDate\" DATE TEXT, \"Paid\" BOOLEAN INTEGER, \"Price\" CURRENCY REAL, \"Seq\" AUTOINC INTEGER)"));
        // Posts with a duplicate Control run into this unique index, which also gives the table
        // its primary order.
        db().exec(QStringLiteral("CREATE UNIQUE INDEX company.\"Regt__PK\" ON \"Regt\" (\"Control\")"));
    }

    int count() { return db().scalar(QStringLiteral("select count(*) from company.Regt")).toInt(); }

    void addRow(TTable& t, const QString& control, const QString& status)
    {
        // The dataset goes into Insert on append and back to Browse once post has written the row.
        t.append();
        t.fieldByName(QStringLiteral("Control"))->setAsString(control);
        t.fieldByName(QStringLiteral("Status"))->setAsString(status);
        t.post();
    }
};
} // namespace

TEST_F(DataSetTest, AppendPostStoresTypedValuesAndReadsThemBack)
{
    // The second open below uses REGT.DB, so the file name is matched to the Regt table regardless
    // of case.
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    t.open();
    EXPECT_TRUE(t.isEmpty());
    t.append();
    EXPECT_EQ(t.state(), TDataSet::State::Insert);
    t.fieldByName(QStringLiteral("Control"))->setAsString(QStringLiteral("A1234567890")); // cut to 8
    // Date text is entered as month/day/year; it reads back as 2026-03-15 and displays as entered.
    t.fieldByName(QStringLiteral("AppDate"))->setAsString(QStringLiteral("03/15/2026"));
    t.fieldByName(QStringLiteral("Paid"))->setAsBoolean(true);
    // A string given to setValue is stored in the currency column as 1234.5.
    t.fieldByName(QStringLiteral("Price"))->setValue(QStringLiteral("1234.5"));
    t.fieldByName(QStringLiteral("Status"))->setAsString(QString());
    t.post();
    EXPECT_EQ(t.state(), TDataSet::State::Browse);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Seq"))->asInteger(), 1); // auto-increment filled

    TTable again(QStringLiteral("dbCompany"), QStringLiteral("REGT.DB"));
    again.open();
    ASSERT_EQ(again.recordCount(), 1);
    EXPECT_EQ(again.fieldByName(QStringLiteral("control"))->asString(), QStringLiteral("A1234567"));
    EXPECT_EQ(again.fieldByName(QStringLiteral("AppDate"))->asDate(), QDate(2026, 3, 15));
    EXPECT_EQ(again.fieldByName(QStringLiteral("AppDate"))->displayText(), QStringLiteral("03/15/2026"));
    EXPECT_TRUE(again.fieldByName(QStringLiteral("Paid"))->asBoolean());
    EXPECT_DOUBLE_EQ(again.fieldByName(QStringLiteral("Price"))->asFloat(), 1234.5);
    EXPECT_TRUE(again.fieldByName(QStringLiteral("Status"))->isNull()); // empty text is stored as Null
    EXPECT_TRUE(db().scalar(QStringLiteral("select Status is null from company.Regt")).toBool());
}

TEST_F(DataSetTest, FailedPostLeavesTableUnchangedAndDataSetInEditState)
{
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    t.open();
    addRow(t, QStringLiteral("C1"), QStringLiteral("I"));
    addRow(t, QStringLiteral("C2"), QStringLiteral("I"));

    // Editing C2 to C1 breaks the unique index. Post throws, the state stays Edit with the typed
    // values kept, and nothing is written; cancel then restores C2.
    t.edit();
    t.fieldByName(QStringLiteral("Control"))->setAsString(QStringLiteral("C1")); // violates the unique index
    t.fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("R"));
    EXPECT_THROW(t.post(), RazError);
    EXPECT_EQ(t.state(), TDataSet::State::Edit);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Status"))->asString(), QStringLiteral("R")); // the edit is kept
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from company.Regt where Status = 'R'")).toInt(), 0);
    t.cancel();
    EXPECT_EQ(t.fieldByName(QStringLiteral("Control"))->asString(), QStringLiteral("C2"));

    // An insert with a duplicate key fails the same way and stays in Insert, with the row count
    // still 2.
    t.append();
    t.fieldByName(QStringLiteral("Control"))->setAsString(QStringLiteral("C2"));
    EXPECT_THROW(t.post(), RazError);
    EXPECT_EQ(t.state(), TDataSet::State::Insert);
    EXPECT_EQ(count(), 2);
}

TEST_F(DataSetTest, EventsRunInOrderAndBeforePostCanRefuse)
{
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    QStringList order;
    // onNewRecord fills Status. beforePost refuses a row without Control by throwing, which leaves
    // the dataset in Insert.
    t.setOnNewRecord([&](TDataSet& ds) {
        order << QStringLiteral("new");
        ds.fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("I"));
    });
    t.setBeforePost([&](TDataSet& ds) {
        order << QStringLiteral("beforePost");
        if (ds.fieldByName(QStringLiteral("Control"))->isNull())
            throw RazError(QStringLiteral("Control number required"));
    });
    t.setAfterPost([&](TDataSet&) { order << QStringLiteral("afterPost"); });
    t.setBeforeDelete([&](TDataSet&) { order << QStringLiteral("beforeDelete"); });
    t.setAfterDelete([&](TDataSet&) { order << QStringLiteral("afterDelete"); });
    t.open();
    t.append();
    EXPECT_THROW(t.post(), RazError);
    EXPECT_EQ(t.state(), TDataSet::State::Insert);
    t.fieldByName(QStringLiteral("Control"))->setAsString(QStringLiteral("X1"));
    t.post();
    t.remove();
    // beforePost runs twice, once for the refused post and once for the one that succeeds;
    // afterPost runs only after the second.
    EXPECT_EQ(order, QStringList({"new", "beforePost", "beforePost", "afterPost", "beforeDelete", "afterDelete"}));
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(DataSetTest, NavigationLocateAndOrderOverManyRows)
{
    {
        // All 300 inserts run in one transaction, committed before the table is opened.
        TSqlTransaction tx;
        for (int i = 0; i < 300; ++i)
            db().exec(QStringLiteral("insert into company.Regt (Control, Status) values (?, ?)"),
                      {QStringLiteral("K%1").arg(299 - i, 3, 10, QLatin1Char('0')), i % 3 ? QStringLiteral("I") : QStringLiteral("T")});
        tx.commit();
    }
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    t.open();
    ASSERT_EQ(t.recordCount(), 300);
    // The primary index orders the rows.
    EXPECT_EQ(t.fieldByName(QStringLiteral("Control"))->asString(), QStringLiteral("K000"));
    int seen = 0;
    QString previous;
    // Each control must sort strictly after the previous one, and all 300 rows must be visited.
    for (t.first(); !t.eof(); t.next()) {
        const QString c = t.fieldByName(QStringLiteral("Control"))->asString();
        EXPECT_LT(previous, c);
        previous = c;
        ++seen;
    }
    EXPECT_EQ(seen, 300);
    // The case-insensitive locate finds K150, which is the 151st row in K000..K299 order, since
    // recNo counts from 1.
    EXPECT_TRUE(t.locate(QStringLiteral("Control"), {QStringLiteral("k150")}, TDataSet::CaseInsensitive));
    EXPECT_EQ(t.recNo(), 151);
    // Without the option, k150 does not match K150, so the locate fails.
    EXPECT_FALSE(t.locate(QStringLiteral("Control"), {QStringLiteral("k150")}));
    EXPECT_EQ(t.recNo(), 151); // a failed locate does not move
    // PartialKey matches K2 as a prefix. K200 comes first in Control order, and its i is 99,
    // divisible by 3, so its Status is T.
    EXPECT_TRUE(t.locate(QStringLiteral("Status;Control"), {QStringLiteral("T"), QStringLiteral("K2")}, TDataSet::PartialKey));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Control"))->asString(), QStringLiteral("K200"));
    EXPECT_EQ(t.lookup(QStringLiteral("Control"), {QStringLiteral("K001")}, QStringLiteral("Status")).toString(), QStringLiteral("I"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Control"))->asString(), QStringLiteral("K200")); // lookup does not move

    // The SQL filter keeps the 100 T rows. Ordering by Status and then Control puts K299 (i = 0,
    // so T) last.
    t.setFilterSql(QStringLiteral("Status = ?"), {QStringLiteral("T")});
    EXPECT_EQ(t.recordCount(), 100);
    t.setIndexFieldNames(QStringLiteral("Status;Control"));
    t.last();
    EXPECT_EQ(t.fieldByName(QStringLiteral("Control"))->asString(), QStringLiteral("K299"));
    // Naming an unknown field as the index throws.
    EXPECT_THROW(t.setIndexFieldNames(QStringLiteral("Nope")), RazError);
}

// Exact locates go through an index of the loaded rows: every change to the
// rows (append, an edited key, a delete, rows added behind the dataset's back
// and read by a refresh) must show in the next locate and lookup.
TEST_F(DataSetTest, ExactLocateFollowsEveryChangeToTheRows)
{
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    t.open();
    for (const char* c : {"A1", "A2", "A3"})
        addRow(t, QString::fromLatin1(c), QStringLiteral("I"));
    // Returns the Control of the located row, or '-' when locate fails.
    const auto at = [&t](const char* control) {
        return t.locate(QStringLiteral("Control"), {QString::fromLatin1(control)})
            ? t.fieldByName(QStringLiteral("Control"))->asString() : QStringLiteral("-");
    };
    EXPECT_EQ(at("A2"), QStringLiteral("A2"));

    addRow(t, QStringLiteral("Z9"), QStringLiteral("T"));
    EXPECT_EQ(at("Z9"), QStringLiteral("Z9"));
    EXPECT_TRUE(t.locate(QStringLiteral("Status;Control"), {QStringLiteral("T"), QStringLiteral("Z9")}));
    EXPECT_FALSE(t.locate(QStringLiteral("Status;Control"), {QStringLiteral("I"), QStringLiteral("Z9")}));

    t.edit();
    t.fieldByName(QStringLiteral("Control"))->setAsString(QStringLiteral("Z8"));
    t.post();
    // After Z9 is edited to Z8 and posted, the old key no longer locates and the new one does.
    EXPECT_EQ(at("Z9"), QStringLiteral("-"));
    EXPECT_EQ(at("Z8"), QStringLiteral("Z8"));
    EXPECT_EQ(t.lookup(QStringLiteral("Control"), {QStringLiteral("Z8")}, QStringLiteral("Status")).toString(),
              QStringLiteral("T"));

    ASSERT_EQ(at("A1"), QStringLiteral("A1"));
    // This deletes A1, the current row after the locate above.
    t.remove();
    EXPECT_EQ(at("A1"), QStringLiteral("-"));
    EXPECT_EQ(at("A3"), QStringLiteral("A3")); // rows after the deleted one moved up
    EXPECT_EQ(at("Z8"), QStringLiteral("Z8"));

    db().exec(QStringLiteral("insert into company.Regt (Control, Status) values ('B1', 'I')"));
    // A row inserted by SQL is not found until refresh reloads the rows.
    EXPECT_EQ(at("B1"), QStringLiteral("-"));
    t.refresh();
    EXPECT_EQ(at("B1"), QStringLiteral("B1"));
    // A failed post keeps the index as it was.
    t.append();
    t.fieldByName(QStringLiteral("Control"))->setAsString(QStringLiteral("A2"));
    EXPECT_THROW(t.post(), RazError);
    t.cancel();
    ASSERT_EQ(at("A2"), QStringLiteral("A2"));
    // Four rows remain: A2, A3, Z8 and B1.
    EXPECT_EQ(t.recordCount(), 4);
}

TEST_F(DataSetTest, QueryBindsParametersAndLiveQueryEdits)
{
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    t.open();
    addRow(t, QStringLiteral("Q1"), QStringLiteral("I"));
    addRow(t, QStringLiteral("Q2"), QStringLiteral("R"));
    addRow(t, QStringLiteral("O'Neil"), QStringLiteral("R"));

    // Regt.db in the SQL names the table, and :status is a named parameter reported by paramNames.
    TQuery q(QStringLiteral("dbCompany"), QStringLiteral("select * from Regt.db where Status = :status order by Control"));
    EXPECT_EQ(q.paramNames(), QStringList{QStringLiteral("status")});
    q.setParam(QStringLiteral("status"), QStringLiteral("R"));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    // Ordered by Control, the first R row is O'Neil, so that is the row the edit changes and posts
    // back.
    EXPECT_FALSE(q.updateTable().isEmpty());
    q.edit();
    q.fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("T"));
    q.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select Status from company.Regt where Control = 'O''Neil'")).toString(), QStringLiteral("T"));

    // A value with a quote reaches SQL bound, never spliced.
    TQuery byName(QStringLiteral("dbCompany"), QStringLiteral("select Control, Status from Regt.db where Control = :c"));
    byName.setParam(QStringLiteral("c"), QStringLiteral("O'Neil"));
    byName.open();
    EXPECT_EQ(byName.recordCount(), 1);
    // This query reports canModify as false, and edit on it throws.
    EXPECT_FALSE(byName.canModify());
    EXPECT_THROW(byName.edit(), RazError);

    TQuery upd(QStringLiteral("dbCompany"), QStringLiteral("update Regt.db set Status = :s where Status = 'I'"));
    upd.setParam(QStringLiteral("s"), QStringLiteral("V"));
    // execSql returns the number of rows changed, and only Q1 has Status I.
    EXPECT_EQ(upd.execSql(), 1);
}

TEST_F(DataSetTest, PathTokensJoinAcrossFoldersAndCompanyRebindSwitchesTables)
{
    // The lookup table lives in the tbls schema, which the SQL reaches through the :TBLS: path
    // token.
    db().exec(QStringLiteral("CREATE TABLE tbls.lookup (tablename VARCHAR(10), code VARCHAR(10), description VARCHAR(40))"));
    db().exec(QStringLiteral("insert into tbls.lookup values ('ZIPOVER', '46204', 'INDPLS')"));
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    t.open();
    addRow(t, QStringLiteral("46204"), QStringLiteral("I"));
    t.close();

    TQuery join(QStringLiteral("dbCompany"),
                QStringLiteral("select r.Control, l.description from Regt.db r left outer join \":TBLS:\\lookup.db\" l "
                               "on (l.tablename = 'ZIPOVER' and l.code = r.Control)"));
    join.open();
    ASSERT_EQ(join.recordCount(), 1);
    EXPECT_EQ(join.fieldByName(QStringLiteral("description"))->asString(), QStringLiteral("INDPLS"));
    join.close();

    // Rebinding dbCompany to another folder leaves Regt missing there; binding it back shows the
    // one row again.
    db().bind(QStringLiteral("dbCompany"), root.file(QStringLiteral("DATA/Company 2")));
    EXPECT_FALSE(t.exists());
    db().bind(QStringLiteral("dbCompany"), root.file(QStringLiteral("DATA/Company 1")));
    t.open();
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(DataSetTest, NestedTransactionsMakeABatchAtomic)
{
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    t.open();
    {
        TSqlTransaction batch;
        addRow(t, QStringLiteral("B1"), QStringLiteral("I"));
        addRow(t, QStringLiteral("B2"), QStringLiteral("I"));
        t.append();
        t.fieldByName(QStringLiteral("Control"))->setAsString(QStringLiteral("B1"));
        EXPECT_THROW(t.post(), RazError); // this post alone is undone
        t.cancel();
        EXPECT_EQ(count(), 2);
        // leaving without commit undoes the whole batch
    }
    // A depth of 0 shows that the outer transaction ended with its scope.
    EXPECT_EQ(TSqlTransaction::depth(), 0);
    EXPECT_EQ(count(), 0);
}

TEST_F(DataSetTest, DataSourceSignalsAreHeldWhileControlsAreDisabled)
{
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    TDataSource src;
    src.setDataSet(&t);
    t.open();
    QSignalSpy data(&src, &TDataSource::dataChanged);
    QSignalSpy fields(&src, &TDataSource::fieldChanged);
    // While controls are disabled the source emits nothing; enabling them sends one dataChanged
    // for the changes held back.
    t.disableControls();
    addRow(t, QStringLiteral("D1"), QStringLiteral("I"));
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(fields.count(), 0);
    t.enableControls();
    EXPECT_EQ(data.count(), 1);
    // With the dataset put into Edit through the source, one field change gives one fieldChanged.
    EXPECT_TRUE(src.edit());
    t.fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("R"));
    EXPECT_EQ(fields.count(), 1);
}

TEST_F(DataSetTest, FieldTextHandlersAndValidation)
{
    TTable t(QStringLiteral("dbCompany"), QStringLiteral("Regt.db"));
    t.open();
    TField* price = t.fieldByName(QStringLiteral("Price"));
    // onGetText formats the display to two decimals and onSetText strips the $ before storing, so
    // $1.5 shows as 1.50.
    price->setOnGetText([](TField& f, QString& text, bool) { text = QString::number(f.asFloat(), 'f', 2); });
    price->setOnSetText([](TField& f, const QString& text) { f.setValue(QString(text).remove(QLatin1Char('$'))); });
    // onValidate runs when a value is assigned: throwing refuses Z, and the field keeps I.
    t.fieldByName(QStringLiteral("Status"))->setOnValidate([](TField& f) {
        if (f.asString() == QLatin1String("Z"))
            throw RazError(QStringLiteral("Bad status"));
    });
    t.append();
    price->setText(QStringLiteral("$1.5"));
    EXPECT_EQ(price->displayText(), QStringLiteral("1.50"));
    t.fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("I"));
    EXPECT_THROW(t.fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("Z")), RazError);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Status"))->asString(), QStringLiteral("I"));
    // Month 13 in a date and a non-numeric integer are both refused with RazError.
    EXPECT_THROW(t.fieldByName(QStringLiteral("AppDate"))->setAsString(QStringLiteral("13/45/2026")), RazError);
    EXPECT_THROW(t.fieldByName(QStringLiteral("Id"))->setAsString(QStringLiteral("12a")), RazError);
    t.cancel();
    EXPECT_THROW(price->setText(QStringLiteral("2")), RazError); // browse state refuses writes
}
