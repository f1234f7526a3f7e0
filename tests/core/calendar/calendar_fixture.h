/*
 * Shared gtest fixture for the calendar tests. SetUpTestSuite builds one temporary data root,
 * creates the ZAZAVizavidivav instance over it and starts the core once for the whole suite.
 * TearDownTestSuite resets the singletons before deleting that root. Per test, SetUp empties the
 * Appointment table, signs on CLERK and builds a new TdmdPIM, which TearDown destroys. The static
 * helpers write rows and read single values with plain SQL, so tests can check what the data
 * module stores without going through it.
 */
#pragma once

#include "app/company.h"
#include "app/core_startup.h"
#include "app/zazavizavidivav.h"
#include "calendar/dmd_pim.h"
#include "data/database.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <memory>

namespace raz::test {

// One data root per test program (the shipped dictionary makes the
// Appointment table); each test starts with an empty table, "CLERK" signed on
// and a fresh data module.
class CalendarFixture : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // Held in a static because suite setup is static; TearDownTestSuite deletes it and sets
        // the pointer back to null.
        s_root = new TempRoot;
        ZAZAVizavidivav::create({s_root->path(), QStringLiteral(RAZ_BIN_DIR "/raz-cli")});
        // Kept alive while startCore runs, so prompts raised during start-up go to the scripted
        // prompt object.
        ScriptedPrompt quiet;
        startCore();
    }
    static void TearDownTestSuite()
    {
        // The singletons are reset before the root is deleted, because the ZAZAVizavidivav
        // instance was created over that root's path.
        TCompany::reset();
        TDatabase::shutdown();
        ZAZAVizavidivav::reset();
        delete s_root;
        s_root = nullptr;
    }

protected:
    void SetUp() override
    {
        // The database lives for the whole suite, so emptying the table here keeps one test's rows
        // out of the next.
        TDatabase::instance().exec(QStringLiteral("delete from data.\"Appointment\""));
        app().setUserName(QStringLiteral("CLERK"));
        // A new data module per test, so appointments loaded and reminders listed by an earlier
        // test do not carry over.
        pim = std::make_unique<TdmdPIM>();
    }
    void TearDown() override { pim.reset(); }

    // A row written the way another station (or the maker's update) would.
    static void insertRow(const QString& key, const QString& user, const QDateTime& start, const QDateTime& end,
                          const QString& subject, bool alarm = false, int advance = 0, bool dismissed = false)
    {
        // Dates go in as ISO text, times as HH:mm:ss.zzz and flags as 1 or 0; for example, 10:00
        // is written as 10:00:00.000, the same form the tests' own update statements use.
        TDatabase::instance().exec(
            QStringLiteral("insert into data.\"Appointment\" (KeyId, UserId, StartDate, StartTime, EndDate, EndTime, "
                           "Description, AlarmEnabled, AlarmAdvance, Dismissed) values (?,?,?,?,?,?,?,?,?,?)"),
            {key, user, start.date().toString(Qt::ISODate), start.time().toString(QStringLiteral("HH:mm:ss.zzz")),
             end.date().toString(Qt::ISODate), end.time().toString(QStringLiteral("HH:mm:ss.zzz")), subject,
             alarm ? 1 : 0, advance, dismissed ? 1 : 0});
    }
    static QVariant stored(const QString& key, const QString& column)
    {
        // The column name is quoted as an identifier before it is put into the SQL, while the key
        // is bound as a parameter.
        return TDatabase::instance().scalar(
            QStringLiteral("select %1 from data.\"Appointment\" where KeyId = ?").arg(TDatabase::quoteIdent(column)), {key});
    }
    static int rowCount()
    {
        return TDatabase::instance().scalar(QStringLiteral("select count(*) from data.\"Appointment\"")).toInt();
    }

    std::unique_ptr<TdmdPIM> pim;
    // Static inline, so the static suite setup and teardown share it without a definition outside
    // the class.
    static inline TempRoot* s_root = nullptr;
};

} // namespace raz::test
