/*
 * Builds dictionary seed files for a scratch data root and gives tests a data dictionary they can
 * restart, along with helpers that read and write the database behind each folder. DictionaryFiles
 * keeps table and field lines as text and renders them as the two CSV seeds. The fixture writes
 * those seeds under TBLS, and also under UPDATES if asked, then start() builds a fresh dictionary
 * and runs its start-up. Every database helper asks TDatabase for the schema attached for a folder
 * and releases it when done.
 */
#pragma once

#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "support/scripted_prompt.h"
#include "support/app_root.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

namespace raz::test {

// A small schema dictionary written as seed files, and helpers to look into
// the folders' databases. Field lines: TableName, Field Idea (= DbFieldName),
// DbOrder, type code, size, Encryption; index lines: fields, name, options.
struct DictionaryFiles {
    // Each entry holds only the first four columns; tablesCsv appends the two empty trailing ones.
    QStringList tables; // "TableName,Table Idea,Alias,Variants"
    QStringList fields; // ddFields lines

    // Fills all 14 ddFields columns: the name goes into both Field Idea and DbFieldName, while
    // Description, Hint, DbRecordVariants and the four Parse columns stay empty. For example,
    // field("Company", "Id", 1, 3) gives "Company,Id,,,1,Id,3,0,,,,,,".
    static QString field(const QString& table, const QString& name, int order, int type, int size = 0, const QString& enc = QString())
    {
        return QStringLiteral("%1,%2,,,%3,%2,%4,%5,,,,,,%6").arg(table, name).arg(order).arg(type).arg(size).arg(enc);
    }
    // Index lines reuse the field columns: Field Idea is the name with a leading underscore, the
    // quoted field list sits in Description, DbOrder is 900, DbFieldName holds the name and
    // DbFieldType the option letters. index("Company", "Id", "Primary", "P") gives
    // "Company,_Primary,"Id",,900,Primary,P,0,,,,,,".
    static QString index(const QString& table, const QString& fieldList, const QString& name, const QString& options)
    {
        return QStringLiteral("%1,_%2,\"%3\",,900,%2,%4,0,,,,,,").arg(table, name, fieldList, options);
    }
    // Joining with ",," and appending it once more gives every table line two empty trailing
    // columns, File Name and MigrationSQL; with no tables the result still ends in one line of
    // three empty fields.
    QByteArray tablesCsv() const
    {
        return (QStringLiteral("TableName,\"Table Idea\",Alias,DBRecordVariants,\"File Name\",MigrationSQL\n")
                + tables.join(QStringLiteral(",,\n")) + QStringLiteral(",,\n"))
            .toUtf8();
    }
    // A '*' comment line comes before the header, so every dictionary load also passes over a line
    // the loader must skip.
    QByteArray fieldsCsv() const
    {
        return (QStringLiteral("* test dictionary\nTableName,\"Field Idea\",Description,Hint,DbOrder,DbFieldName,DbFieldType,"
                               "DbFieldLen,DbRecordVariants,ParseSNum,ParseFNum,ParseFName,ParseFtype,Encryption\n")
                + fields.join(QLatin1Char('\n')) + QLatin1Char('\n'))
            .toUtf8();
    }

    // Company (DATA), lookup (TBLS), Thing and Counter (COMPANY).
    static DictionaryFiles standard()
    {
        DictionaryFiles d;
        d.tables = {QStringLiteral("Company,Company.db,DATA,"), QStringLiteral("lookup,lookup.db,TBLS,"),
                    QStringLiteral("Thing,Thing.db,COMPANY,"), QStringLiteral("Counter,Counter.db,COMPANY,")};
        // Thing covers an encrypted memo (type 16, Encryption Y), a one-character Migration field
        // and a descending secondary index. Counter's Code is type 14, which the tests treat as
        // auto-increment. lookup has a two-field primary index.
        d.fields = {field("Company", "Id", 1, 3), field("Company", "Name1", 2, 1, 40), index("Company", "Id", "Primary", "P"),
                    field("lookup", "TableName", 1, 1, 15), field("lookup", "Code", 2, 1, 10),
                    field("lookup", "Description", 3, 1, 60), index("lookup", "TableName;Code", "Primary", "PC"),
                    field("Thing", "ID", 1, 3), field("Thing", "Name", 2, 1, 20), field("Thing", "Secret", 3, 16, 0, "Y"),
                    field("Thing", "Migration", 4, 1, 1), index("Thing", "ID", "Primary", "P"),
                    index("Thing", "Name", "ByName", "D"),
                    field("Counter", "Code", 1, 14), field("Counter", "Label", 2, 1, 10),
                    index("Counter", "Code", "Primary", "P")};
        return d;
    }
    // String literals pick these overloads, since a char array turns into const char* without a
    // user conversion; they forward as Latin-1 text. The empty default for e formats the same as
    // the null default above.
    static QString field(const char* t, const char* n, int o, int ty, int s = 0, const char* e = "")
    {
        return field(QString::fromLatin1(t), QString::fromLatin1(n), o, ty, s, QString::fromLatin1(e));
    }
    static QString index(const char* t, const char* f, const char* n, const char* o)
    {
        return index(QString::fromLatin1(t), QString::fromLatin1(f), QString::fromLatin1(n), QString::fromLatin1(o));
    }
};

// Each test gets its own data root and scripted prompt; dd holds the dictionary of the latest
// start().
class DictionaryFixture : public ::testing::Test {
protected:
    AppRoot root;
    ScriptedPrompt prompt;
    std::unique_ptr<TdmDataDictionary> dd;

    // Binds the dbTbls alias to the tables path app() reports, so calls that name dbTbls, such as
    // loadFromFile, resolve there.
    void SetUp() override { TDatabase::instance().bind(QStringLiteral("dbTbls"), app().TblsPath()); }

    // Writes the dictionary seeds into the tables folder; with asUpdate also
    // into the updates folder, so that a start reloads the dictionary.
    void writeDictionary(const DictionaryFiles& d, bool asUpdate = false)
    {
        root.write(QStringLiteral("TBLS/ddTables.csv"), d.tablesCsv());
        root.write(QStringLiteral("TBLS/ddFields.csv"), d.fieldsCsv());
        if (asUpdate) {
            root.write(QStringLiteral("UPDATES/ddTables.csv"), d.tablesCsv());
            root.write(QStringLiteral("UPDATES/ddFields.csv"), d.fieldsCsv());
        }
    }

    // Each call stands for a fresh program start: the new dictionary is built and started, and the
    // unique_ptr assignment releases the previous one only after it is constructed.
    void start()
    {
        dd = std::make_unique<TdmDataDictionary>();
        dd->startUp();
    }

    // Runs statements in a folder's database (relative to the data root).
    void exec(const QString& folder, const QString& sql, const QVariantList& params = {})
    {
        auto& db = TDatabase::instance();
        const QString schema = db.schemaForFolder(root.file(folder));
        QString s = sql;
        // "$." becomes the folder's attached schema name, so "INSERT INTO $.Thing" reaches the
        // Thing table of that folder's database.
        s.replace(QStringLiteral("$."), schema + QLatin1Char('.'));
        // Statement errors still reach the test, which EXPECT_THROW relies on, but the schema is
        // released before the rethrow.
        try {
            db.exec(s, params);
        } catch (...) {
            db.release(schema);
            throw;
        }
        db.release(schema);
    }

    // Rows of a table as texts ("<null>" for Null), in the given order.
    QList<QStringList> rows(const QString& folder, const QString& table, const QString& columns = QStringLiteral("*"),
                            const QString& order = QStringLiteral("rowid"))
    {
        auto& db = TDatabase::instance();
        const QString schema = db.schemaForFolder(root.file(folder));
        // The query lives in its own block, so it is destroyed before the schema is released.
        QList<QStringList> out;
        {
            // columns and order go into the SQL as written, so they may be lists such as "ID,
            // Name"; only the table name is quoted.
            QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2.%3 ORDER BY %4").arg(columns, schema, TDatabase::quoteIdent(table), order));
            while (q.next()) {
                QStringList r;
                for (int i = 0; i < q.record().count(); ++i)
                    r << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
                out << r;
            }
        }
        db.release(schema);
        return out;
    }

    bool tableExists(const QString& folder, const QString& table)
    {
        auto& db = TDatabase::instance();
        const QString schema = db.schemaForFolder(root.file(folder));
        const bool e = db.tableExists(schema, table);
        db.release(schema);
        return e;
    }

    QList<TDatabase::Column> columns(const QString& folder, const QString& table)
    {
        auto& db = TDatabase::instance();
        const QString schema = db.schemaForFolder(root.file(folder));
        const auto c = db.columns(schema, table);
        db.release(schema);
        return c;
    }

    // All prompt texts joined by newlines, used to compare exact message sequences and to print
    // them on failure.
    QString errors() const { return prompt.texts().join(QLatin1Char('\n')); }
};

} // namespace raz::test
