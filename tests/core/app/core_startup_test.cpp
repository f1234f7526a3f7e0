/*
 * Tests that core start-up creates every table in the shipped ddTables.csv, in the folders its
 * alias names, with as many rows as the table's seed file. The test also checks that start-up
 * binds the four database names and can run again without trouble. A second test runs raz-cli's
 * init, company and tables commands on a temporary root.
 */
#include "app/company.h"
#include "app/core_startup.h"
#include "app/zazavizavidivav.h"
#include "app/comma_text.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/seed_loader.h"
#include "data/sql_translator.h"
#include "support/scripted_prompt.h"
#include "support/app_root.h"
#include "support/cli_process.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace raz;
using namespace raz::test;

namespace {

const QString kShipped = QStringLiteral(RAZ_BIN_DIR "/data/tbls/");

// Rows of a shipped seed file: lines after the header that are not comments.
QList<QStringList> seedRows(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    // The first line that is neither empty nor a comment is the header and is skipped.
    bool header = true;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QStringList items = parseCommaText(QString::fromUtf8(line));
        if (items.isEmpty() || TSeedLoader::isCommentItem(items.first()))
            continue;
        if (!header)
            rows << items;
        header = false;
    }
    return rows;
}

class CoreStartupTest : public ::testing::Test {
protected:
    AppRoot root;
    ScriptedPrompt prompt;
    // Counts the rows of a table in the schema bound to the folder, or returns -1 when the table
    // does not exist. The schema is released again before returning.
    qint64 count(const QString& folder, const QString& table)
    {
        auto& db = TDatabase::instance();
        const QString schema = db.schemaForFolder(folder);
        const qint64 n = db.tableExists(schema, table)
            ? db.scalar(QStringLiteral("SELECT count(*) FROM %1.%2").arg(schema, TDatabase::quoteIdent(table))).toLongLong()
            : -1;
        db.release(schema);
        return n;
    }
};

TEST_F(CoreStartupTest, AnEmptyDataRootGetsEveryTableWithItsSeeds)
{
    const QList<QStringList> tables = seedRows(kShipped + "ddTables.csv");
    ASSERT_FALSE(tables.isEmpty()) << "the build ships data/tbls/ddTables.csv";
    startCore();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(prompt.texts().join('\n'));

    const auto& a = app();
    int seeded = 0;
    for (const QStringList& row : tables) {
        // Column 1 of a ddTables row names the table and column 2 its alias. TBLS and DATA map to
        // their own folders, and any other alias to both Company 1 and the base folder.
        const QString name = TSqlTranslator::tableNameOf(row.value(1));
        const QString alias = row.value(2).toUpper();
        const QStringList folders = alias == "TBLS" ? QStringList{a.TblsPath()}
            : alias == "DATA"                       ? QStringList{a.DataPath()}
                                                    : QStringList{a.DataPath() + "Company 1/", a.BasePath()};
        // A table without a seed file is expected to be empty.
        const qint64 expected = QFile::exists(kShipped + name + ".csv") ? seedRows(kShipped + name + ".csv").size() : 0;
        // Counts the tables that do have seeds, so the final check fails if no table was seeded at
        // all.
        seeded += expected > 0;
        for (const QString& folder : folders)
            EXPECT_EQ(count(folder, name), expected) << qPrintable(folder + name);
    }
    EXPECT_GT(seeded, 0);

    // The databases are bound, the company database to "Company 1" as none is active.
    auto& db = TDatabase::instance();
    EXPECT_EQ(db.folder("dbTbls"), a.TblsPath());
    EXPECT_EQ(db.folder("dbData"), a.DataPath());
    EXPECT_EQ(db.folder("dbCompany"), a.DataPath() + "Company 1/");
    EXPECT_EQ(db.folder("dbBase"), a.BasePath());

    // A second start finds nothing to do; a company added since gets its tables.
    const int id = TCompany::Add("Second Motors", "CMF2", "D2", "");
    startCore();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(prompt.texts().join('\n'));
    EXPECT_EQ(count(a.DataPath() + QStringLiteral("Company %1/").arg(id), "Regt"), 0);
    EXPECT_EQ(count(a.DataPath() + "Company 1/", "old_Regt"), -1);
    EXPECT_EQ(count(a.TblsPath(), "old_lookup"), -1);
}

// raz-cli drives the same start-up; each command ends with 0 or a one-line error.
TEST(CliCommands, InitCompanyAndTables)
{
    TempRoot root;
    const QString cli = QStringLiteral(RAZ_BIN_DIR "/raz-cli");
    auto run = [&](const QStringList& args) { return runCli(cli, args, root.path()); };
    CliResult r = run({"init"});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    r = run({"company", "add", "--name", "Acme Motors", "--cmf", "ACME01", "--dealer", "D100"});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, "1\n");
    r = run({"company", "add", "--name", "Bad", "--cmf", "ACME01", "--dealer", "D100", "--type", "Q"});
    EXPECT_EQ(r.exitCode, 1);
    // An unknown company type exits with 1 and lists the valid letters. A missing required option
    // exits with 2.
    EXPECT_EQ(r.err, "raz-cli: Unknown company type Q (one of CBVFILRSWMNP)\n");
    EXPECT_EQ(run({"company", "add", "--name", "Missing dealer", "--cmf", "X"}).exitCode, 2);
    r = run({"company", "list"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "1\tAcme Motors\tACME01\n");
    // tables prints the alias, the table name and the row count, separated by tabs; a company
    // alias carries its id after a colon.
    r = run({"tables"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("TBLS\tddTables\t")) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains("DATA\tCompany\t1\n")) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains("COMPANY:1\tRegt\t0\n")) << qPrintable(r.out);
}

} // namespace
