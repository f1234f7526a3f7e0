/*
 * Shared base for the upkeep tests: builds a fresh data root, starts the core as the client does,
 * and adds one company, Demo Motors with CMF DEMO01, whose id tests reach through companyId.
 * Helpers add more companies, bulk-insert registrations through the program's database connection
 * in one transaction, count rows per company schema, write and read files, and run SQLite's
 * integrity check on the database files. SetUp makes a new root for each test, and TearDown drops
 * it.
 */
#pragma once

#include "app/company.h"
#include "app/core_startup.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/sql_transaction.h"
#include "support/app_root.h"
#include "support/scripted_prompt.h"
#include "upkeep/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace raz::test {

// A data root started like the client (shipped tables, the dictionary check)
// with companies whose registrations the tests fill through the connection.
class UpkeepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root must exist before the core starts, since startCore works inside it.
        appRoot = std::make_unique<AppRoot>();
        startCore();
        // Startup must raise no prompt, and any text shown is printed.
        ASSERT_TRUE(prompt.said().isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
        companyId = addCompany(QStringLiteral("Demo Motors"), QStringLiteral("DEMO01"));
        // Loaded so that company() refers to the first company from the start.
        company().Load(companyId);
    }
    void TearDown() override { appRoot.reset(); }

    int addCompany(const QString& name, const QString& cmf)
    {
        const int id = TCompany::Add(name, cmf, QStringLiteral("D12345"), QStringLiteral("C"));
        TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
        return id;
    }
    QString companyFolder(int id) const { return TdmDataDictionary::companyFolder(id); }
    // Company tables are reached through the schema name the connection gives the folder, as in
    // "%1.\"Regt\"".
    QString schemaOf(int id) { return TDatabase::instance().schemaForFolder(companyFolder(id)); }

    // Registrations "<prefix>00001"... with a VIN and an owner, in one transaction.
    void addRegistrations(int id, int count, const QString& prefix = QStringLiteral("R"), int first = 1)
    {
        auto& db = TDatabase::instance();
        const QString schema = schemaOf(id);
        TSqlTransaction tx;
        // Id is id*1000000+i, so company 2 with i 3 gives Id 2000003 and control R00003, with the
        // number zero-padded to five digits.
        for (int i = first; i < first + count; ++i)
            db.execCached(QStringLiteral("INSERT INTO %1.\"Regt\"(Id, Control, CompanyId, VehVIN, Own1LastName, TransactionStatus) "
                                         "VALUES (?, ?, ?, ?, ?, 'T')")
                              .arg(schema),
                          {id * 1000000 + i, QStringLiteral("%1%2").arg(prefix).arg(i, 5, 10, QLatin1Char('0')), id,
                           QStringLiteral("1N4AL3AP3JC%1").arg(i, 6, 10, QLatin1Char('0')),
                           QStringLiteral("OWNER NUMBER %1").arg(i)});
        // No row is visible to other queries until this commit.
        tx.commit();
    }
    qint64 count(int id, const QString& table = QStringLiteral("Regt"))
    {
        // The table name is quoted, so mixed-case names such as Regt and RegtPg work.
        return TDatabase::instance()
            .scalar(QStringLiteral("SELECT count(*) FROM %1.%2").arg(schemaOf(id), TDatabase::quoteIdent(table)))
            .toLongLong();
    }
    static void writeFile(const QString& path, const QByteArray& data)
    {
        // Missing parent folders are created, and an existing file is truncated.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file yields empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every database file of the data root passes SQLite's integrity check.
    void expectSoundDatabases()
    {
        // Checks the main data, the first company's and the shipped tables' databases; other
        // companies' files are not checked.
        for (const QString& folder : {app().DataPath(), companyFolder(companyId), app().TblsPath()}) {
            SqliteFile db(folder + QString::fromLatin1(TDatabase::FileName), SqliteFile::Mode::ReadWrite);
            const QStringList result = db.check(false);
            EXPECT_TRUE(SqliteFile::isOk(result)) << folder.toStdString() << ": " << result.join(QLatin1Char('\n')).toStdString();
        }
    }

    ScriptedPrompt prompt;
    std::unique_ptr<AppRoot> appRoot;
    int companyId = 0;
};

} // namespace raz::test
