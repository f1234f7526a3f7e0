/*
 * Tests TSqlTranslator, which rewrites table file names in SQL text into quoted table names
 * qualified by a schema. The file names may be bare, quoted, prefixed by a path token such as
 * ":DATA:", or given as a folder path. translator() builds one from the fuzz token schema and a
 * folder resolver. The tests check the rewriting, that literals, quoted identifiers, bracketed
 * names and comments stay untouched, that an unknown path token throws RazError, and how
 * tableNameOf strips a file name.
 */
#include "data/sql_translator.h"

#include "../../../fuzz/sql_tokens.h"
#include "app/raz_error.h"

#include <gtest/gtest.h>

using namespace raz;

namespace {
// The resolver maps only "/srv/raz/TBLS/" to schema tbls and every other folder to f1. That sends
// the quoted absolute path to tbls and the 'c:/old/Company 1/' path to f1.
TSqlTranslator translator()
{
    return TSqlTranslator(fuzz::sqlTokenSchema, [](const QString& folder) {
        return folder == QLatin1String("/srv/raz/TBLS/") ? QStringLiteral("tbls") : QStringLiteral("f1");
    });
}
} // namespace

TEST(SqlTranslator, TurnsTableFileNamesIntoQualifiedTables)
{
    struct Case {
        const char* in;
        const char* schema;
        const char* out;
    };
    // A bare name takes the schema argument, and an empty schema leaves the name unqualified
    // ("STATIONS"). A path token overrides the argument, and a name's case is kept ("RegT").
    // "a.db_x" is left alone because more identifier characters follow ".db", and "zipcodes" has
    // no extension.
    const Case cases[] = {
        {"select * from Regt.db", "company", "select * from company.\"Regt\""},
        {"select * from \"Regt.db\" where Status = :s", "company", "select * from company.\"Regt\" where Status = :s"},
        {"update Company.DB set CompS1 = 'C'", "data", "update data.\"Company\" set CompS1 = 'C'"},
        {"select * from STATIONS.DB", "", "select * from \"STATIONS\""},
        {"left outer join  \":TBLS:\\lookup.db\" ShortZip on x", "data", "left outer join  tbls.\"lookup\" ShortZip on x"},
        {"select * from :DATA:owner.db o", "company", "select * from data.\"owner\" o"},
        {"select * from \"/srv/raz/TBLS/zipcodes.db\" z", "company", "select * from tbls.\"zipcodes\" z"},
        {"select * from 'c:/old/Company 1/Regt.db'", "company", "select * from f1.\"Regt\""},
        {"select a.db_x, z.city from \"zipcodes\" z", "company", "select a.db_x, z.city from \"zipcodes\" z"},
        {"select * from RegT.db r, :COMPANY:RegtComm.db c where r.Control = c.Control", "company",
         "select * from company.\"RegT\" r, company.\"RegtComm\" c where r.Control = c.Control"},
    };
    const TSqlTranslator t = translator();
    for (const Case& c : cases)
        EXPECT_EQ(t.translate(QString::fromUtf8(c.in), QString::fromUtf8(c.schema)), QString::fromUtf8(c.out)) << c.in;
}

// Table file names inside string literals, quoted identifiers and comments
// used to be rewritten too, which changed the values of a statement (and could
// move a literal's quotes). Only a whole quoted text is a table reference.
TEST(SqlTranslator, LiteralsIdentifiersAndCommentsAreLeftAlone)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A doubled quote inside a literal does not end it, so ":DATA:owner.db" after "it''s" stays as
    // written. A literal that is never closed leaves the rest of the text unchanged.
    const Case cases[] = {
        {"select * from lookup.db where Description = 'see Regt.db here'",
         "select * from company.\"lookup\" where Description = 'see Regt.db here'"},
        {"select * from x.db where a = 'it''s :DATA:owner.db' and b = ?",
         "select * from company.\"x\" where a = 'it''s :DATA:owner.db' and b = ?"},
        {"select \"a.db c\".b, [Regt.db] from x.db", "select \"a.db c\".b, [Regt.db] from company.\"x\""},
        {"select * from x.db -- Regt.db's\n where a = ? /* 'b.db */", "select * from company.\"x\" -- Regt.db's\n where a = ? /* 'b.db */"},
        {"select 'unclosed Regt.db", "select 'unclosed Regt.db"},
    };
    const TSqlTranslator t = translator();
    for (const Case& c : cases)
        EXPECT_EQ(t.translate(QString::fromUtf8(c.in), QStringLiteral("company")), QString::fromUtf8(c.out)) << c.in;
}

TEST(SqlTranslator, UnknownPathTokenIsAnError)
{
    // ":NOPE:" is not a token the schema knows.
    EXPECT_THROW(translator().translate(QStringLiteral("select * from :NOPE:x.db"), QString()), RazError);
}

// tableNameOf drops enclosing quotes, any path token or folder, and a ".db" extension in either
// case. A name without an extension comes back unchanged.
TEST(SqlTranslator, TableNameOfFileName)
{
    EXPECT_EQ(TSqlTranslator::tableNameOf(QStringLiteral("Regt.db")), QStringLiteral("Regt"));
    EXPECT_EQ(TSqlTranslator::tableNameOf(QStringLiteral("\":TBLS:\\lookup.db\"")), QStringLiteral("lookup"));
    EXPECT_EQ(TSqlTranslator::tableNameOf(QStringLiteral("STATIONS.DB")), QStringLiteral("STATIONS"));
    EXPECT_EQ(TSqlTranslator::tableNameOf(QStringLiteral("zipcodes")), QStringLiteral("zipcodes"));
}
