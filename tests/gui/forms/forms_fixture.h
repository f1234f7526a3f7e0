/*
 * Provides the shared base for the form tests. SetUp binds the dbTbls, dbData and dbCompany
 * aliases to folders under the test's AppRoot and creates company."Work": Id and LeaseNames as
 * integers, the other columns as 40-wide strings. It then attaches the TCDVTable and the TCDV
 * engine, with the engine given its scheme, combo list and table. Tests call setProfile and addRow
 * before opening a window, and rows() counts straight from the database.
 */
#pragma once

#include "data/database.h"
#include "data/field_type.h"
#include "support/app_root.h"
#include "support/scripted_prompt.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_profile.h"
#include "validation/cdv_scheme.h"
#include "validation/cdv_table.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace raz::test {

// A data root with the application object, a transaction-like table "Work"
// in the company database and a validation engine over it.
class FormsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& db = TDatabase::instance();
        db.bind(QStringLiteral("dbTbls"), root.file(QStringLiteral("TBLS")));
        db.bind(QStringLiteral("dbData"), root.file(QStringLiteral("DATA")));
        db.bind(QStringLiteral("dbCompany"), root.file(QStringLiteral("DATA/Company 1")));
        QStringList cols = {QStringLiteral("\"Id\" ") + declaredType(TFieldType::Integer, 0)};
        for (const char* c : {"Control", "Name", "TransactionStatus", "MOXL1", "MOX4", "Msg1", "Msg2", "Msg3"})
            cols << QStringLiteral("\"%1\" %2").arg(QLatin1String(c), declaredType(TFieldType::String, 40));
        cols << QStringLiteral("\"LeaseNames\" ") + declaredType(TFieldType::Integer, 0);
        db.exec(QStringLiteral("CREATE TABLE company.\"Work\" (%1)").arg(cols.join(QStringLiteral(", "))));
        table.setDatabaseName(QStringLiteral("dbCompany"));
        table.setTableName(QStringLiteral("Work.db"));
        engine.setCDVScheme(&scheme);
        engine.setComboList(&combos);
        engine.setTable(&table);
    }
    void TearDown() override
    {
        // The engine is switched off and detached before the table it refers to is closed.
        engine.setActive(false);
        engine.setTable(nullptr);
        table.close();
    }

    void setProfile(const QString& text)
    {
        TCDVProfile p;
        // Splits the text into lines and replaces the scheme's profile with the loaded one.
        p.load(text.split(QLatin1Char('\n')), QStringLiteral("test profile"));
        scheme.setProfile(std::move(p));
    }
    // An empty name or message is stored as NULL, not as empty text. For example, addRow(2, "C2")
    // leaves Name and Msg1 NULL.
    void addRow(int id, const QString& control, const QString& name = QString(), const QString& msg1 = QString())
    {
        TDatabase::instance().exec(QStringLiteral("INSERT INTO company.\"Work\" (\"Id\", \"Control\", \"Name\", \"Msg1\") VALUES (?, ?, ?, ?)"),
                                   {id, control, name.isEmpty() ? QVariant() : QVariant(name), msg1.isEmpty() ? QVariant() : QVariant(msg1)});
    }
    int rows() { return TDatabase::instance().scalar(QStringLiteral("SELECT count(*) FROM company.\"Work\"")).toInt(); }

    // Members are destroyed in reverse order of declaration, so the engine goes before the table,
    // scheme and combo list it was given.
    AppRoot root;
    ScriptedPrompt prompt;
    TCDVScheme scheme;
    TCDVComboItemList combos;
    TCDVTable table;
    TCDV engine;
};

} // namespace raz::test
