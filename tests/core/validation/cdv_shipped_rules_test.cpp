/*
 * Loads the shipped rule profile and combo query list, builds a registration record holding only
 * Id, Control and TransType, and drives the rule engine over it. The engine runs the registration
 * window's init section, then handles three plate-tag changes, each followed by a whole-record
 * validation. The scripted prompt and the error log, pointed into the test root, observe the run.
 * The bare record must produce validation errors, but nothing may be prompted or logged. The
 * engine gets its scheme, combos and table before the window is attached and its section runs.
 */
#include "app/core_startup.h"
#include "support/app_root.h"
#include "support/scripted_prompt.h"
#include "validation/cdv.h"
#include "validation/cdv_error_log.h"
#include "validation/cdv_table.h"

#include <gtest/gtest.h>

using namespace raz;

// The shipped rule profile and combo lists over tables the dictionary built:
// every list loads, and the registration window's init section, its maps and
// a whole-record validation run without a message or an error-log line.
TEST(ShippedRules, TheRegistrationInitSectionRunsCleanOverADictionaryBuiltRecord)
{
    test::AppRoot root;
    test::ScriptedPrompt prompt;
    startCore();
    // Error-log output goes under the test root for this run; the folder is set back to an empty
    // name at the end of the test.
    TCDVErrorLog::instance().setFolder(root.file(QStringLiteral("LOGS")));

    TCDVScheme scheme;
    scheme.setProfileName(QStringLiteral("CDV_Profile.txt"));
    // A non-empty profileError means the profile did not load; its text is printed with the
    // failure.
    ASSERT_TRUE(scheme.profileError().isEmpty()) << qPrintable(scheme.profileError());
    TCDVComboItemList combos;
    combos.setQueryFileName(QStringLiteral("CDVQuery.Txt"));
    // More than ten entries shows the query list was really read; each problem it reports then
    // becomes a separate failure naming its line.
    EXPECT_GT(combos.count(), 10);
    for (const auto& p : combos.problems())
        ADD_FAILURE() << "CDVQuery.Txt line " << p.line << ": " << qPrintable(p.text);

    TCDVTable table;
    table.setDatabaseName(QStringLiteral("dbCompany"));
    table.setTableName(QStringLiteral("Regt.db"));
    table.open();
    // The appended record gets only the key, a control number and the REGT transaction type, so it
    // stays incomplete on purpose.
    table.append();
    table.fieldByName(QStringLiteral("Id"))->setValue(1);
    table.fieldByName(QStringLiteral("Control"))->setAsString(QStringLiteral("C0000001"));
    table.fieldByName(QStringLiteral("TransType"))->setAsString(QStringLiteral("REGT"));

    TCDV engine;
    engine.setCDVScheme(&scheme);
    engine.setComboList(&combos);
    engine.setTable(&table);
    QObject window;
    window.setObjectName(QStringLiteral("frmReguEntry"));
    engine.AttachWindow(&window);
    // The init section runs before setActive(true); the control changes and validations below then
    // run with the engine active.
    engine.ExecuteSection(QStringLiteral("INIT frmReguEntry"));
    engine.setActive(true);
    // Each pass reports the new PlateTagCode to the engine, writes the same code into the record,
    // and validates the whole record, so every code meets both paths.
    for (const char* code : {"N", "T", "R"}) {
        engine.ControlChanged(QStringLiteral("PlateTagCode"), QString::fromLatin1(code), true);
        table.fieldByName(QStringLiteral("PlateTagCode"))->setAsString(QString::fromLatin1(code));
        engine.ValidateRecord(true);
    }
    EXPECT_FALSE(engine.errors().isEmpty()); // a bare record is incomplete
    // Any prompt raised during init, control changes or validation fails the test, and its texts
    // are listed.
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(prompt.texts().join('\n'));
    EXPECT_TRUE(TCDVErrorLog::instance().lines().isEmpty()) << qPrintable(TCDVErrorLog::instance().lines().join('\n'));
    TCDVErrorLog::instance().setFolder(QString());
}
