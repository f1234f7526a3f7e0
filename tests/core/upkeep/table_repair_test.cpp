/*
 * Damages a company's database file directly through SqliteFile and checks that TTableRepair
 * restores it: a stale index is rebuilt, a broken page is recovered, and missing or changed tables
 * are made again from the base folder's copy. SetUp releases the program's connection to the file
 * and checkpoints it, so byte-level damage lands on a file that holds every row. repairer() points
 * a repairer at the company folder, uses the base folder as the reference, and gives it a Repair
 * folder for temporary work that must be empty afterwards. The last test checks folder validation
 * and the log lines a whole-company repair writes.
 */
#include "upkeep_fixture.h"

#include "app/raz_error.h"
#include "upkeep/repair_run.h"
#include "app/raz_error.h"
#include "upkeep/table_repair.h"

namespace raz::test {
namespace {

// Damaged copies of a company database, each repaired against the base folder.
class TableRepairTest : public UpkeepTest {
protected:
    // Enough rows for Regt to span many leaf pages, so a fourth leaf exists and losing one page
    // still leaves most rows.
    static constexpr int Rows = 3000;

    void SetUp() override
    {
        UpkeepTest::SetUp();
        addRegistrations(companyId, Rows);
        dbFile = companyFolder(companyId) + QString::fromLatin1(TDatabase::FileName);
        // The damage is done on a file with everything in it that the program's connection has let go.
        TDatabase::instance().bind(QStringLiteral("dbCompany"), app().TempPath() + QStringLiteral("elsewhere"));
        // Writes every committed page into the main file, so the offsets scribble computes land on
        // live data.
        SqliteFile(dbFile, SqliteFile::Mode::ReadWrite).checkpoint();
    }

    TTableRepair repairer()
    {
        TTableRepair r;
        // Reference copies of the tables come from the base folder, and missing or changed tables
        // are rebuilt from them.
        r.setAltSourceDirectory(app().BasePath());
        r.setSourceDirectory(companyFolder(companyId));
        // Temporary work goes here, and expectSound requires the folder to be empty afterwards.
        r.setRepairTempPath(companyFolder(companyId) + QStringLiteral("Repair"));
        return r;
    }
    // Pages are numbered from 1, so with 4096-byte pages, page 5 from byte 0 starts at file offset
    // 16384. The page size is read from the file rather than assumed.
    void scribble(qint64 page, int from, int to)
    {
        QFile f(dbFile);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = SqliteFile(dbFile, SqliteFile::Mode::ReadOnly).scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        ASSERT_TRUE(f.seek((page - 1) * size + from));
        // Overwrites to - from bytes with one repeated byte value.
        f.write(QByteArray(to - from, char(0xA5)));
    }
    QStringList controls()
    {
        // Reads the file itself, sorted, so before and after lists compare directly.
        QStringList out;
        SqliteFile db(dbFile, SqliteFile::Mode::ReadOnly);
        for (const QVariantList& r : db.rows(QStringLiteral("SELECT Control FROM \"Regt\" ORDER BY Control")))
            out << r.value(0).toString();
        return out;
    }
    void expectSound(const TTableRepair& r)
    {
        SqliteFile db(dbFile, SqliteFile::Mode::ReadWrite);
        // Runs the integrity check on the repaired file and prints the repair's action list with
        // any failure.
        const QStringList check = db.check(false);
        EXPECT_TRUE(SqliteFile::isOk(check)) << check.join(QLatin1Char('\n')).toStdString() << "\n"
                                             << r.actions().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QDir(companyFolder(companyId) + QStringLiteral("Repair")).entryList(QDir::Files).isEmpty());
    }

    QString dbFile;
};

TEST_F(TableRepairTest, AnIndexThatNoLongerMatchesItsTableIsRebuilt)
{
    {
        // The index's definition changes under it: its entries no longer match the rows.
        SqliteFile db(dbFile, SqliteFile::Mode::ReadWrite);
        // Finds the first index on Regt whose SQL mentions Control.
        const QString index = db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Regt' "
                                                       "AND sql LIKE '%Control%' LIMIT 1"))
                                  .toString();
        ASSERT_FALSE(index.isEmpty());
        const QString sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {index}).toString();
        db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        // Only the part after " ON " is changed, so the index name stays and the column becomes
        // Own1LastName while the stored entries still hold Control values.
        db.exec(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = ?"),
                {sql.section(QStringLiteral(" ON "), 0, 0) + QStringLiteral(" ON ")
                     + sql.section(QStringLiteral(" ON "), 1).replace(QStringLiteral("Control"), QStringLiteral("Own1LastName")),
                 index});
        db.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
    }
    // The check must see the mismatch first, or the repair would have nothing to fix.
    ASSERT_FALSE(SqliteFile::isOk(SqliteFile(dbFile, SqliteFile::Mode::ReadWrite).check(false)));
    const QStringList before = controls();
    TTableRepair r = repairer();
    EXPECT_TRUE(r.FixAll()) << r.errors().join(QLatin1Char('\n')).toStdString();
    // Exactly one REINDEX is expected, with no rows lost or changed.
    EXPECT_TRUE(r.actions().filter(QStringLiteral("REINDEX")).size() == 1) << r.actions().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(controls(), before);
    expectSound(r);
}

TEST_F(TableRepairTest, ABrokenTablePageIsRecoveredKeepingEveryReadableRow)
{
    qint64 page = 0;
    int onPage = 0;
    {
        SqliteFile db(dbFile, SqliteFile::Mode::ReadOnly);
        // dbstat lists the b-tree pages; OFFSET 3 picks the fourth leaf of Regt, and ncell is the
        // number of rows it held.
        const QVariantList leaf = db.rows(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = 'Regt' AND pagetype = 'leaf' "
                                                         "ORDER BY pageno LIMIT 1 OFFSET 3"))
                                      .value(0);
        page = leaf.value(0).toLongLong();
        onPage = leaf.value(1).toInt();
    }
    ASSERT_GT(page, 0);
    const QStringList before = controls();
    // Covers the page header and the start of its cell pointer array, so the page can no longer be
    // read.
    scribble(page, 0, 64);
    ASSERT_FALSE(SqliteFile::isOk(SqliteFile(dbFile, SqliteFile::Mode::ReadWrite).check(true)));
    // The rows SQLite can still reach one by one in the damaged file.
    QStringList readable;
    {
        SqliteFile db(dbFile, SqliteFile::Mode::ReadOnly);
        // Each row is asked for alone, so one bad page loses only its own rows, and errors are
        // swallowed per row.
        for (int id = 1; id <= Rows; ++id) {
            try {
                const QVariant c = db.scalar(QStringLiteral("SELECT Control FROM \"Regt\" WHERE rowid = ?"), {id});
                if (c.isValid())
                    readable << c.toString();
            } catch (const RazError&) {
            }
        }
    }
    // Some rows must really be lost, or the test would not exercise page recovery.
    ASSERT_LT(readable.size(), Rows);
    TTableRepair r = repairer();
    EXPECT_TRUE(r.FixAll()) << r.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(r.actions().filter(QStringLiteral("recovered")).isEmpty()) << r.actions().join(QLatin1Char('\n')).toStdString();
    const QStringList after = controls();
    QStringList missing;
    for (const QString& c : readable)
        if (!after.contains(c))
            missing << c;
    // Every row readable before the repair is still there.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    // At most the damaged page's rows plus one may go: with 3000 rows and 40 cells on the page, at
    // least 2959 remain.
    EXPECT_GE(after.size(), Rows - onPage - 1);
    // The repair also never invents a control that was not there before.
    for (const QString& c : after)
        EXPECT_TRUE(before.contains(c)) << c.toStdString();
    expectSound(r);
}

TEST_F(TableRepairTest, AMissingTableIsMadeAgainAndAChangedOneRebuiltWithItsRows)
{
    {
        SqliteFile db(dbFile, SqliteFile::Mode::ReadWrite);
        // Three kinds of damage against the base copy: a table gone, a column added and a column
        // removed.
        db.exec(QStringLiteral("DROP TABLE \"Inquiry\""));
        db.exec(QStringLiteral("ALTER TABLE \"Regt\" ADD COLUMN Stray TEXT"));
        db.exec(QStringLiteral("ALTER TABLE \"Regt\" DROP COLUMN Own1FirstName"));
        // A row the table's key refuses: it must be kept aside, not dropped.
        for (const QVariantList& index : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Regt' "
                                                                "AND sql LIKE '%UNIQUE%'")))
            db.exec(QStringLiteral("DROP INDEX ") + TDatabase::quoteIdent(index.value(0).toString()));
        // A second R00007 row with the same Id and Control, marked by Stray.
        db.exec(QStringLiteral("INSERT INTO \"Regt\"(Id, Control, CompanyId, Stray) SELECT Id, Control, CompanyId, 'dup' FROM \"Regt\" "
                               "WHERE Control = 'R00007'"));
        // An old copy is never touched.
        db.exec(QStringLiteral("CREATE TABLE \"old_Regt\" (x TEXT)"));
    }
    TTableRepair r = repairer();
    EXPECT_TRUE(r.FixAll()) << r.errors().join(QLatin1Char('\n')).toStdString();
    SqliteFile db(dbFile, SqliteFile::Mode::ReadOnly);
    SqliteFile base(app().BasePath() + QString::fromLatin1(TDatabase::FileName), SqliteFile::Mode::ReadOnly);
    // Regt's columns and types end up identical to the base copy, in the same order.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT name, type FROM pragma_table_info('Regt')")),
              base.rows(QStringLiteral("SELECT name, type FROM pragma_table_info('Regt')")));
    // 3000 rows, so the duplicate is not kept in the table.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"Regt\"")).toInt(), Rows);
    // Inquiry is made again, empty.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"Inquiry\"")).toInt(), 0);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Regt' ORDER BY name")),
              base.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Regt' ORDER BY name")));
    // Tables outside the base set, such as old_Regt, are left in place.
    EXPECT_TRUE(db.tables().contains(QStringLiteral("old_Regt")));
    // The duplicate goes into a separate database in the company folder, in one table that holds
    // R00007.
    SqliteFile aside(companyFolder(companyId) + TTableRepair::KeyViolFile, SqliteFile::Mode::ReadOnly);
    const QStringList keptAside = aside.tables();
    ASSERT_EQ(keptAside.size(), 1);
    EXPECT_EQ(aside.scalar(QStringLiteral("SELECT Control FROM ") + TDatabase::quoteIdent(keptAside.first())).toString(),
              QStringLiteral("R00007"));
    expectSound(r);
}

TEST_F(TableRepairTest, FoldersAreCheckedAndTheRunLogsItsEnd)
{
    TTableRepair r;
    // With no source directory set, FixAll throws.
    EXPECT_THROW(r.FixAll(), RazError);
    try {
        r.setSourceDirectory(app().DataRoot() + QStringLiteral("nowhere"));
        FAIL();
    } catch (const RazError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Invalid directory %1nowhere in SetSourceDirectory").arg(app().DataRoot()));
    }
    r.setSourceDirectory(companyFolder(companyId));
    r.setAltSourceDirectory(app().BasePath());
    // An unknown table fails and is reported through errors() rather than by a throw.
    EXPECT_FALSE(r.RepairTable(QStringLiteral("NoSuchTable")));
    EXPECT_EQ(r.errors().value(0), QStringLiteral("Invalid filename %1NoSuchTable in SourceFile").arg(companyFolder(companyId)));

    // SetUp moved the binding away, and the whole-company run needs the connection on the company
    // folder again.
    TDatabase::instance().bind(QStringLiteral("dbCompany"), companyFolder(companyId));
    const TRepairRun::Result run = TRepairRun::repairCompany(companyId, true);
    EXPECT_TRUE(run.ok) << run.errors.join(QLatin1Char('\n')).toStdString();
    // Log(2) lists newest first, so the end message comes before the start.
    const QStringList daily = app().Log(2).lines();
    ASSERT_GE(daily.size(), 2);
    EXPECT_TRUE(daily[0].endsWith(QStringLiteral("Table maintenance complete."))) << daily[0].toStdString();
    EXPECT_TRUE(daily[1].endsWith(QStringLiteral("Doing table maintenance for Demo Motors"))) << daily[1].toStdString();
}

} // namespace
} // namespace raz::test
