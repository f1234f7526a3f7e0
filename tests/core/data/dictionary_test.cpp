/*
 * Checks how the data dictionary starts up against a scratch data root. It covers building every
 * described table with its indexes and seed rows, reporting bad seed lines, applying update files,
 * and rebuilding tables whose structure changed while carrying their rows across. It also covers
 * keeping MigrationSQL.txt in step with each table and a one-time migration from an older
 * installation. Most tests write seeds with DictionaryFiles, shape a folder's tables by hand, call
 * start() once or twice and read the databases back through the fixture helpers. The last suite
 * tests TTableBuilder::structureDiffers on its own.
 */
#include "dictionary_fixture.h"

#include "app/progress.h"
#include "app/raz_error.h"
#include "data/cdv_enc_base.h"
#include "data/table.h"
#include "data/table_builder.h"

#include <QFile>

using namespace raz;
using namespace raz::test;

namespace {

// Folders of companies 1 and 2 under the data root; Company 1 exists after a start even without a
// company seed.
const QString kC1 = QStringLiteral("DATA/Company 1");
const QString kC2 = QStringLiteral("DATA/Company 2");

class DictionaryTest : public DictionaryFixture {
protected:
    // A table made by hand in a folder, as an older release left it.
    void makeTable(const QString& folder, const QString& table, const QString& columns, const QList<QVariantList>& values = {})
    {
        // Columns are raw SQL declarations, so a test can give types and sizes unlike the
        // dictionary's and so force a rebuild; each row is inserted with one ? per value.
        exec(folder, QStringLiteral("CREATE TABLE $.%1 (%2)").arg(TDatabase::quoteIdent(table), columns));
        for (const QVariantList& v : values) {
            QStringList marks;
            for (int i = 0; i < v.size(); ++i)
                marks << QStringLiteral("?");
            exec(folder, QStringLiteral("INSERT INTO $.%1 VALUES (%2)").arg(TDatabase::quoteIdent(table), marks.join(',')), v);
        }
    }
    // Company.csv in TBLS seeds the Company table; each Id gets a company folder, such as Company
    // 2 for Id 2.
    void seedCompanies(const QByteArray& csv) { root.write(QStringLiteral("TBLS/Company.csv"), csv); }
};

TEST_F(DictionaryTest, NewRootCreatesEveryTableWithIndexesAndSeeds)
{
    writeDictionary(DictionaryFiles::standard());
    // Lines starting with *, ', - or / are skipped, the quoted value keeps its comma, and the
    // unknown column NoSuchColumn is ignored.
    root.write(QStringLiteral("TBLS/lookup.csv"),
               "* lookup rows\n"
               "TableName,Code,Description,NoSuchColumn\n"
               "BODY,SD,\"Sedan, 4 door\",x\n"
               "' a comment with a quote\n"
               "-,ignored\n"
               "/ ignored\n"
               "BODY,PK,Pickup,y\n");
    // ID takes the line number from the header on; comment lines keep their numbers.
    root.write(QStringLiteral("TBLS/Thing.csv"), "ID,Name\n99,First\n* skipped\n50,Second\n");
    // Auto-increment fields of the file are skipped.
    root.write(QStringLiteral("TBLS/Counter.csv"), "Code,Label\n40,a\n41,b\n");
    start();

    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    EXPECT_EQ(rows("TBLS", "lookup", "TableName, Code, Description"),
              (QList<QStringList>{{"BODY", "SD", "Sedan, 4 door"}, {"BODY", "PK", "Pickup"}}));
    // COMPANY tables are made in each company folder and in the base folder, while DATA tables go
    // only into the data folder, as the two checks after the loop show.
    for (const QString& folder : {kC1, QStringLiteral("DATA/BASE")}) {
        EXPECT_EQ(rows(folder, "Thing", "ID, Name"), (QList<QStringList>{{"1", "First"}, {"3", "Second"}})) << qPrintable(folder);
        EXPECT_EQ(rows(folder, "Counter", "Code, Label"), (QList<QStringList>{{"1", "a"}, {"2", "b"}}));
    }
    EXPECT_TRUE(tableExists("DATA", "Company"));
    EXPECT_FALSE(tableExists("DATA", "Thing"));
    // No work table named temp is left in the tables folder.
    EXPECT_FALSE(tableExists("TBLS", "temp"));

    // The primary index is unique, named for TTable's natural order, and here case-insensitive.
    const auto indexes = rows("DATA/Company 1", "sqlite_master", "name, sql", "name");
    QStringList names;
    for (const auto& r : indexes)
        names << r[0];
    // Index names are the table name, an underscore and the index name, with Primary written as
    // _PK: Thing__PK and Thing_ByName.
    EXPECT_TRUE(names.contains("Thing__PK")) << qPrintable(names.join(' '));
    EXPECT_TRUE(names.contains("Thing_ByName"));
    // Lower-case 'body' and 'sd' clash with BODY and SD, so the lookup key compares without case;
    // the next line shows that Thing's primary key rejects a repeated ID.
    EXPECT_THROW(exec("TBLS", "INSERT INTO $.lookup (TableName, Code) VALUES ('body', 'sd')"), RazError);
    EXPECT_THROW(exec(kC1, "INSERT INTO $.Thing (ID, Name) VALUES (1, 'again')"), RazError);
    for (const auto& r : indexes) {
        // The D option of ByName gives a descending index.
        if (r[0] == "Thing_ByName") {
            EXPECT_TRUE(r[1].contains("DESC")) << qPrintable(r[1]);
        }
    }

    // Nothing to do on the next start.
    exec(kC1, "INSERT INTO $.Thing (ID, Name) VALUES (9, 'kept')");
    // The hand-added third row survives this start, so the unchanged table was neither rebuilt nor
    // reseeded.
    start();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    EXPECT_EQ(rows(kC1, "Thing").size(), 3);
    EXPECT_FALSE(tableExists(kC1, "old_Thing"));
}

TEST_F(DictionaryTest, BadSeedLinesAreReportedAndTheRestLoads)
{
    DictionaryFiles d = DictionaryFiles::standard();
    d.tables << "Price,Price.db,TBLS,";
    // Price lives in TBLS with a four-character Code, a type 7 Amount and a type 3 Qty. Its seed
    // has a good row, a Qty that is not a number, a repeated key A and a seven-character code,
    // then another good row.
    d.fields << DictionaryFiles::field("Price", "Code", 1, 1, 4) << DictionaryFiles::field("Price", "Amount", 2, 7)
             << DictionaryFiles::field("Price", "Qty", 3, 3) << DictionaryFiles::index("Price", "Code", "Primary", "P");
    writeDictionary(d);
    root.write("TBLS/Price.csv", "Code,Amount,Qty\n"
                                 "A,1.5,1\n"
                                 "B,2,\"two items\"\n"
                                 "A,3,3\n"
                                 "TOOLONG,4,4\n"
                                 "C,5.25,5\n");
    start();
    EXPECT_EQ(rows("TBLS", "Price", "Code, Amount, Qty"), (QList<QStringList>{{"A", "1.5", "1"}, {"C", "5.25", "5"}}));
    // Each failed line is reported by itself with the record's text as written, and loading goes
    // on to C.
    EXPECT_EQ(errors().toStdString(), QString("Error saving record: B,2,\"two items\"\n"
                        "Error saving record: A,3,3\n"
                        "Error saving record: TOOLONG,4,4").toStdString());
    // The error log names the file and the line.
    const QString log = QString::fromUtf8(root.read("LOGS/Error.log"));
    EXPECT_TRUE(log.contains("Price.csv, line 3:")) << qPrintable(log);
    EXPECT_TRUE(log.contains("Price.csv, line 5:")) << qPrintable(log);
}

TEST_F(DictionaryTest, LoaderReportsAMissingFile)
{
    writeDictionary(DictionaryFiles::standard());
    start();
    // Clears the start-up messages, so only the missing-file report is compared.
    prompt.clear();
    const QString missing = root.file("TBLS/nothere.csv");
    // Called directly with an alias, a table file name and a path that does not exist; the result
    // flags the file as missing.
    const TSeedLoader::Result r = dd->loadFromFile(missing, "dbTbls", "lookup.db");
    EXPECT_TRUE(r.missing);
    EXPECT_EQ(errors().toStdString(), QString("Missing file " + missing).toStdString());
    // A new table without a seed file is made empty and silently.
    EXPECT_TRUE(rows(kC1, "Thing").isEmpty());
}

TEST_F(DictionaryTest, CompanyTableUpdateFileIsAppliedToTheFirstCompanyOnly)
{
    writeDictionary(DictionaryFiles::standard());
    // Two companies, so both Company 1 and Company 2 get a Thing table.
    seedCompanies("Id,Name1\n1,One\n2,Two\n");
    start();
    // Both companies hold an ID 20 row marked Migration 'Y', the mark that makes a row be carried
    // into a rebuilt table.
    exec(kC1, "INSERT INTO $.Thing (ID, Name, Migration) VALUES (20, 'mine', 'Y')");
    exec(kC2, "INSERT INTO $.Thing (ID, Name, Migration) VALUES (20, 'theirs', 'Y')");
    root.write("UPDATES/Thing.csv", "ID,Name\n1,u1\n2,u2\n");
    // The stale .old file shows that the used update file replaces it.
    root.write("UPDATES/Thing.old", "stale");

    // The update file rebuilds Thing in Company 1 only: the old rows go to old_Thing, and the
    // Y-marked ID 20 joins the loaded 1 and 2, while Company 2 and the base folder stay untouched.
    start();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    EXPECT_EQ(rows(kC1, "Thing", "ID, Name", "ID"), (QList<QStringList>{{"1", "u1"}, {"2", "u2"}, {"20", "mine"}}));
    EXPECT_EQ(rows(kC1, "old_Thing", "ID, Name"), (QList<QStringList>{{"20", "mine"}}));
    EXPECT_EQ(rows(kC2, "Thing", "ID, Name"), (QList<QStringList>{{"20", "theirs"}}));
    EXPECT_FALSE(tableExists(kC2, "old_Thing"));
    EXPECT_FALSE(tableExists("DATA/BASE", "old_Thing"));
    // After use, the update file is moved to Thing.old, replacing the stale content.
    EXPECT_FALSE(QFile::exists(root.file("UPDATES/Thing.csv")));
    EXPECT_EQ(root.read("UPDATES/Thing.old"), QByteArray("ID,Name\n1,u1\n2,u2\n"));
    // The rebuilt table has its indexes under their own names again.
    EXPECT_THROW(exec(kC1, "INSERT INTO $.Thing (ID) VALUES (2)"), RazError);
}

TEST_F(DictionaryTest, RestructuredSystemTableWithoutUpdateFileComesOutEmpty)
{
    DictionaryFiles d = DictionaryFiles::standard();
    writeDictionary(d);
    root.write("TBLS/lookup.csv", "TableName,Code,Description\nBODY,SD,Sedan\n");
    start();
    // An old_lookup left by an earlier rebuild, with other columns, which the next rebuild must
    // replace with its own copy.
    makeTable("TBLS", "old_lookup", "Marker TEXT", {{"from an earlier rebuild"}});

    // Widens Description from 60 to 80; the text matches what field("lookup", "Description", 3, 1,
    // 60) produced.
    d.fields.replaceInStrings("lookup,Description,,,3,Description,1,60", "lookup,Description,,,3,Description,1,80");
    // asUpdate also puts the dictionary into UPDATES, so this start reloads it and sees the
    // change.
    writeDictionary(d, true);
    start();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    // lookup has no update file, so its rows are not carried into the new table; they are found
    // only in the replaced old_lookup.
    EXPECT_TRUE(rows("TBLS", "lookup").isEmpty());
    EXPECT_EQ(columns("TBLS", "lookup")[2].def.size, 80);
    EXPECT_EQ(rows("TBLS", "old_lookup", "TableName, Code"), (QList<QStringList>{{"BODY", "SD"}}));
    EXPECT_TRUE(QFile::exists(root.file("UPDATES/ddFields.old")));
}

// One case for each dictionary shape, with or without Thing's Migration field, plus the rows
// expected after the update, ordered by ID.
struct RenumberCase {
    const char* name;
    bool withMigrationField;
    QList<QStringList> expected;
};

class RenumberTest : public DictionaryTest, public ::testing::WithParamInterface<RenumberCase> {};

TEST_P(RenumberTest, CarriedRowsKeepHigherIdsAndCollidingOnesAreRenumberedOrSkipped)
{
    const RenumberCase& c = GetParam();
    DictionaryFiles d = DictionaryFiles::standard();
    // Without this line, Thing is described and built with no Migration column.
    if (!c.withMigrationField)
        d.fields.removeIf([](const QString& f) { return f.startsWith("Thing,Migration"); });
    writeDictionary(d);
    start();
    exec(kC1, "DELETE FROM $.Thing");
    if (c.withMigrationField)
        exec(kC1, "INSERT INTO $.Thing (ID, Name, Migration) VALUES (1, 'old1', 'Y'), (7, 'old7', 'Y'), (8, 'notY', NULL)");
    else
        exec(kC1, "INSERT INTO $.Thing (ID, Name) VALUES (1, 'old1'), (7, 'old7')");
    // The update rows take IDs 1 to 3. With the Migration field, the carried ID 1 collides and
    // comes out as 4, 7 keeps its number, and 8 is left out because Migration is not 'Y'. Without
    // the field, the colliding 1 is dropped and 7 is kept.
    root.write("UPDATES/Thing.csv", "ID,Name\n1,a\n2,b\n3,c\n");
    start();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    EXPECT_EQ(rows(kC1, "Thing", "ID, Name", "ID"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dictionary, RenumberTest,
    ::testing::Values(RenumberCase{"MigrationField", true, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "old1"}, {"7", "old7"}}},
                      RenumberCase{"NoMigrationField", false, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"7", "old7"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DictionaryTest, CarryAcrossEncryptsFlaggedColumnsOnce)
{
    writeDictionary(DictionaryFiles::standard());
    // Encrypted beforehand with the application passphrase, to show that carried text which is
    // already encrypted is not encrypted again.
    TCDVEncBase enc;
    enc.setPassphrase(app().EncryptionPassphrase());
    const QString already = enc.encryptText("987-65-4321");
    // An older Thing: Name was 10 wide, so the table is rebuilt.
    makeTable(kC1, "Thing", "ID INTEGER, Name VARCHAR(10), Secret MEMO TEXT, Migration VARCHAR(1)",
              {{1, "plain", "123-45-6789", "Y"}, {2, "done", already, "Y"}, {3, "blank", QVariant(), "Y"}});
    // Secret is flagged for encryption: plain text is stored encrypted and decrypts back with the
    // dictionary's cipher, the already encrypted value is kept as it was, and Null stays Null.
    start();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    const auto got = rows(kC1, "Thing", "ID, Name, Secret", "ID");
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0][1], "plain");
    EXPECT_NE(got[0][2], "123-45-6789");
    EXPECT_EQ(dd->cebDMD().decryptText(got[0][2]), "123-45-6789");
    EXPECT_EQ(got[1][2], already);
    EXPECT_EQ(got[2][2], "<null>");
}

// The old Thing either has a Migration column or not. lineBefore is the Thing line of
// MigrationSQL.txt before the start, lineAfter is the line expected after it, and carried lists
// the Names found in the rebuilt table by ID.
struct MigrationCase {
    const char* name;
    bool tableHasMigration;
    const char* lineBefore; // nullptr: no line
    const char* lineAfter;
    QStringList carried;
};

class MigrationSqlTest : public DictionaryTest, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(MigrationSqlTest, MigrationSqlFileIsMaintainedAndChoosesTheRows)
{
    const MigrationCase& c = GetParam();
    writeDictionary(DictionaryFiles::standard());
    if (c.tableHasMigration)
        makeTable(kC1, "Thing", "ID INTEGER, Name VARCHAR(10), Secret MEMO TEXT, Migration VARCHAR(1)",
                  {{1, "yes", QVariant(), "Y"}, {2, "no", QVariant(), QVariant()}});
    else
        makeTable(kC1, "Thing", "ID INTEGER, Name VARCHAR(10)", {{1, "yes"}, {2, "no"}});
    // Lines take the form Table=statement with CRLF endings; the unrelated Other line must keep
    // its place at the top.
    if (c.lineBefore)
        root.write("TBLS/MigrationSQL.txt", QByteArray("Other=select 1\r\n") + c.lineBefore + "\r\n");
    start();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    QStringList carried;
    for (const auto& r : rows(kC1, "Thing", "Name", "ID"))
        carried << r[0];
    EXPECT_EQ(carried, c.carried);
    const QString file = QString::fromUtf8(root.read("TBLS/MigrationSQL.txt"));
    EXPECT_TRUE(file.contains(QString::fromLatin1(c.lineAfter) + "\r\n")) << qPrintable(file);
    if (c.lineBefore) {
        EXPECT_TRUE(file.startsWith("Other=select 1\r\n"));
    }
}

// Where the old table has Migration, the statement gains Migration = 'Y', either as a new where or
// joined with and, and only the Y row is carried. Where the old table lacks that column, the where
// on Migration is removed and both rows are carried. The rest of the statement, such as the table
// name, stays as written.
INSTANTIATE_TEST_SUITE_P(
    Dictionary, MigrationSqlTest,
    ::testing::Values(
        MigrationCase{"NewLineWithMigration", true, nullptr, "Thing=select * from Thing.db where Migration = 'Y'", {"yes"}},
        MigrationCase{"NewLineWithoutMigration", false, nullptr, "Thing=select * from Thing.db", {"yes", "no"}},
        MigrationCase{"LineMentionsMissingField", false, "Thing=select * from Thing.db where Migration = 'Y'",
                      "Thing=select * from Thing.db", {"yes", "no"}},
        MigrationCase{"LineLacksExistingField", true, "Thing=select * from Thing", "Thing=select * from Thing where Migration = 'Y'",
                      {"yes"}},
        MigrationCase{"LineWithWhereLacksField", true, "Thing=select * from Thing.db where ID > 0",
                      "Thing=select * from Thing.db where ID > 0 and Migration = 'Y'", {"yes"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DictionaryTest, AFailedTableIsLeftAsItWasAndTheCheckGoesOn)
{
    DictionaryFiles d = DictionaryFiles::standard();
    // Broken's primary index names the field Nope, which the dictionary does not describe, so
    // building the table fails.
    d.tables << "Broken,Broken.db,COMPANY,";
    d.fields << DictionaryFiles::field("Broken", "Id", 1, 3) << DictionaryFiles::field("Broken", "Name", 2, 1, 30)
             << DictionaryFiles::index("Broken", "Nope", "Primary", "P");
    writeDictionary(d);
    // The old Broken has Name 10 wide against the 30 described, and an update file is waiting, so
    // a rebuild is tried.
    makeTable(kC1, "Broken", "Id INTEGER, Name VARCHAR(10)", {{1, "keep me"}});
    root.write("UPDATES/Broken.csv", "Id,Name\n5,new\n");
    start();
    const QString folder = app().DataPath() + "Company 1/";
    // The base company folder has the same table and reports the same.
    const QString reason = " ) Broken.db: Index Primary names the unknown field Nope";
    // One message for each folder where Broken is checked, Company 1 first and then the base
    // folder, each giving the folder path and the reason.
    EXPECT_EQ(errors().toStdString(), ("Migration of table failed: ( " + folder + reason + "\nMigration of table failed: ( "
                                       + app().BasePath() + reason).toStdString());
    // After the failure the old table keeps its row and its 10-wide column, no work tables remain,
    // the update file stays, and the other tables are still made.
    EXPECT_EQ(rows(kC1, "Broken", "Id, Name"), (QList<QStringList>{{"1", "keep me"}}));
    EXPECT_EQ(columns(kC1, "Broken")[1].def.size, 10);
    EXPECT_FALSE(tableExists(kC1, "old_Broken"));
    EXPECT_FALSE(tableExists(kC1, "temp"));
    EXPECT_TRUE(QFile::exists(root.file("UPDATES/Broken.csv")));
    EXPECT_TRUE(tableExists(kC1, "Thing"));
    EXPECT_TRUE(tableExists(kC1, "Counter"));
}

TEST_F(DictionaryTest, AFieldThatCannotBeCopiedIsReportedAndTheRowStillComes)
{
    DictionaryFiles d = DictionaryFiles::standard();
    d.tables << "Conv,Conv.db,COMPANY,";
    d.fields << DictionaryFiles::field("Conv", "Name", 1, 1, 10) << DictionaryFiles::field("Conv", "Qty", 2, 3);
    writeDictionary(d);
    // Qty is text in the old table but Integer in the dictionary: "abc" cannot be copied, so it
    // becomes Null with one error naming the destination field and its index 1, while "12"
    // converts.
    makeTable(kC1, "Conv", "Name VARCHAR(10), Qty VARCHAR(5)", {{"a", "abc"}, {"b", "12"}});
    start();
    EXPECT_EQ(errors().toStdString(), QString("Error copy record - DestField: Qty SourceField: Qty Index: 1").toStdString());
    EXPECT_EQ(rows(kC1, "Conv", "Name, Qty"), (QList<QStringList>{{"a", "<null>"}, {"b", "12"}}));
}

TEST_F(DictionaryTest, AutoIncrementValuesSurviveARebuild)
{
    writeDictionary(DictionaryFiles::standard());
    // Code is declared AUTOINC and Label is only 4 wide against the 10 described, so Counter is
    // rebuilt carrying rows 3 and 9.
    makeTable(kC1, "Counter", "Code AUTOINC INTEGER, Label VARCHAR(4)", {{3, "c"}, {9, "i"}});
    start();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    EXPECT_EQ(rows(kC1, "Counter", "Code, Label"), (QList<QStringList>{{"3", "c"}, {"9", "i"}}));
    // Appending through TTable after the rebuild shows that the counter goes on from the highest
    // carried value: 9 gives 10.
    TDatabase::instance().bind("dbCompany", root.file(kC1));
    TTable t("dbCompany", "Counter.db");
    t.open();
    t.append();
    t.fieldByName("Label")->setAsString("next");
    t.post();
    EXPECT_EQ(t.fieldByName("Code")->asInteger(), 10);
}

class RecordingProgress : public Progress {
public:
    // Records each start as caption/maximum/canCancel, with the bool shown as 0 or 1, and keeps
    // the last value set; it never reports a cancel.
    void start(const QString& caption, int maximum, bool canCancel) override { started << QStringLiteral("%1/%2/%3").arg(caption).arg(maximum).arg(canCancel); }
    void setText(const QString&) override {}
    void setValue(int value) override { last = value; }
    bool cancelled() const override { return false; }
    void finish() override {}
    QStringList started;
    int last = 0;
};

TEST_F(DictionaryTest, ProgressIsShownFromTenCarriedRows)
{
    writeDictionary(DictionaryFiles::standard());
    QList<QVariantList> ten, nine;
    for (int i = 1; i <= 10; ++i)
        ten << QVariantList{i, QStringLiteral("r%1").arg(i)};
    nine = ten.mid(0, 9);
    // Both old tables are narrower than described, so both are rebuilt, carrying 10 rows into
    // Thing and 9 into Counter.
    makeTable(kC1, "Thing", "ID INTEGER, Name VARCHAR(5)", ten);
    makeTable(kC1, "Counter", "Code AUTOINC INTEGER, Label VARCHAR(5)", nine);
    RecordingProgress progress;
    // install returns the Progress it replaces, which is put back right after start so that
    // nothing later reports to this local object.
    Progress* previous = Progress::install(&progress);
    start();
    Progress::install(previous);
    // Only Thing's 10 rows start a progress, with no cancel, and it reaches 10; Counter's 9 rows
    // are carried without one.
    EXPECT_EQ(progress.started, QStringList{"Updating Thing.db/10/0"});
    EXPECT_EQ(progress.last, 10);
    EXPECT_EQ(rows(kC1, "Counter").size(), 9);
}

TEST_F(DictionaryTest, AnUpdateFileReloadsTheDictionaryAndBecomesItsSeed)
{
    DictionaryFiles d = DictionaryFiles::standard();
    writeDictionary(d);
    start();
    // Adds a DATA table only in the update files, so the TBLS copies still hold the old dictionary
    // until this start.
    d.tables << "Extra,Extra.db,DATA,";
    d.fields << DictionaryFiles::field("Extra", "Code", 1, 1, 5);
    root.write("UPDATES/ddTables.csv", d.tablesCsv());
    root.write("UPDATES/ddFields.csv", d.fieldsCsv());
    start();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    EXPECT_TRUE(tableExists("DATA", "Extra"));
    // The update file becomes the new seed in TBLS and is then kept as ddTables.old.
    EXPECT_EQ(root.read("TBLS/ddTables.csv"), d.tablesCsv());
    EXPECT_EQ(root.read("UPDATES/ddTables.old"), d.tablesCsv());
    EXPECT_FALSE(QFile::exists(root.file("UPDATES/ddTables.csv")));
}

TEST_F(DictionaryTest, OneTimeMigrationBringsEachCompanysRowsFromTheOldInstallation)
{
    writeDictionary(DictionaryFiles::standard());
    // An older installation under old/: its Company table keys companies by CompId, and OldThing
    // holds rows of both companies.
    makeTable("old/DATA", "Company", "CompId INTEGER, Name TEXT", {{5, "Five"}, {6, "Six"}});
    makeTable("old/DATA", "OldThing", "CompId INTEGER, ID INTEGER, Name TEXT",
              {{5, 1, "five-a"}, {5, 2, "five-b"}, {6, 1, "six-a"}});
    // Root names the old installation and (Root) in paths stands for it. The numbered keys 1 and 2
    // make up one statement for Thing, and FilterFields CompId splits its rows by each company's
    // key value.
    root.write("OneTimeMigrationSQL.Ini", QStringLiteral("[Config]\nRoot=%1\n"
                                                         "[Company Table]\nTableLoc=(Root)DATA\nKeyField=CompId\nTableName=Company.db\n"
                                                         "[Thing]\n1=select ID, Name\n2=from \"(Root)DATA/OldThing.db\"\n"
                                                         "[Thing Config]\nFilterFields=CompId\n")
                                              .arg(root.file("old"))
                                              .toUtf8());
    start();
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(errors());
    EXPECT_EQ(rows("DATA/Company 5", "Thing", "ID, Name", "ID"), (QList<QStringList>{{"1", "five-a"}, {"2", "five-b"}}));
    EXPECT_EQ(rows("DATA/Company 6", "Thing", "ID, Name", "ID"), (QList<QStringList>{{"1", "six-a"}}));
    // Tables without a statement are left to the normal check (Company 1 here).
    EXPECT_FALSE(tableExists("DATA/Company 5", "Counter"));
    EXPECT_TRUE(tableExists(kC1, "Counter"));
    // Once used, the ini file is renamed with an old_ prefix, so the next start does not find it.
    EXPECT_FALSE(QFile::exists(root.file("OneTimeMigrationSQL.Ini")));
    EXPECT_TRUE(QFile::exists(root.file("old_OneTimeMigrationSQL.Ini")));
}

// A table's columns, and whether they should count as differing from the described Id, Name(20)
// and Day.
struct StructureCase {
    const char* name;
    QList<TFieldDef> table;
    bool differs;
};

class StructureTest : public ::testing::TestWithParam<StructureCase> {};

TEST_P(StructureTest, StructureComparison)
{
    const QList<TFieldDef> described = {{"Id", TFieldType::Integer, 0}, {"Name", TFieldType::String, 20}, {"Day", TFieldType::Date, 0}};
    QList<TDatabase::Column> columns;
    for (const TFieldDef& f : GetParam().table)
        columns << TDatabase::Column{f.name, declaredType(f.type, f.size), fieldDefFromDeclared(f.name, declaredType(f.type, f.size))};
    EXPECT_EQ(TTableBuilder::structureDiffers(columns, described), GetParam().differs);
}

// Names compare without case, and neither column order nor extra columns count; a different type
// or size, or a described field with no column, does.
INSTANTIATE_TEST_SUITE_P(
    Dictionary, StructureTest,
    ::testing::Values(
        StructureCase{"Same", {{"Id", TFieldType::Integer, 0}, {"Name", TFieldType::String, 20}, {"Day", TFieldType::Date, 0}}, false},
        StructureCase{"OtherOrderAndCase", {{"day", TFieldType::Date, 0}, {"ID", TFieldType::Integer, 0}, {"Name", TFieldType::String, 20}}, false},
        StructureCase{"ExtraColumn", {{"Id", TFieldType::Integer, 0}, {"Name", TFieldType::String, 20}, {"Day", TFieldType::Date, 0}, {"X", TFieldType::Memo, 0}}, false},
        StructureCase{"OtherType", {{"Id", TFieldType::SmallInt, 0}, {"Name", TFieldType::String, 20}, {"Day", TFieldType::Date, 0}}, true},
        StructureCase{"OtherSize", {{"Id", TFieldType::Integer, 0}, {"Name", TFieldType::String, 25}, {"Day", TFieldType::Date, 0}}, true},
        StructureCase{"FieldMissing", {{"Id", TFieldType::Integer, 0}, {"Name", TFieldType::String, 20}, {"Other", TFieldType::Date, 0}}, true},
        StructureCase{"FewerFields", {{"Id", TFieldType::Integer, 0}, {"Name", TFieldType::String, 20}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
