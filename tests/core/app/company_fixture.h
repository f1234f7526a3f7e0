/*
 * A gtest fixture giving each company test a fresh app root, a scripted prompt and a Company table
 * in the data folder, with helpers to insert a row and read one column back.
 */
#pragma once

#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/table_builder.h"
#include "support/scripted_prompt.h"
#include "support/app_root.h"

#include <gtest/gtest.h>

namespace raz::test {

// An application object over a fresh data root with a company table in the
// data folder (the columns the company object reads; CompM3 and the L
// settings beyond CompL1 are left out on purpose).
class CompanyFixture : public ::testing::Test {
protected:
    AppRoot root;
    ScriptedPrompt prompt;

    void SetUp() override
    {
        // dbData must be bound to the data path before createTable, because data() resolves its
        // schema through that binding.
        auto& db = TDatabase::instance();
        db.bind(QStringLiteral("dbData"), app().DataPath());
        TTableBuilder::createTable(data(), QStringLiteral("Company"),
                                   {{"Id", TFieldType::Integer, 0}, {"CompType", TFieldType::String, 1},
                                    {"MOXCode", TFieldType::String, 8}, {"DMVCode", TFieldType::String, 8},
                                    {"Name1", TFieldType::String, 40}, {"MaxPrice", TFieldType::String, 7},
                                    {"OvernightDone", TFieldType::Boolean, 0}, {"UseAutoControl", TFieldType::Boolean, 0},
                                    {"UseInqAutoControl", TFieldType::Boolean, 0}, {"CompS1", TFieldType::String, 10},
                                    {"CompS2", TFieldType::String, 10}, {"CompM1", TFieldType::String, 8},
                                    {"CompM2", TFieldType::String, 8}, {"CompL1", TFieldType::String, 60}});
    }
    // The schema name bound to dbData, spliced into the SQL text of the helpers.
    static QString data() { return TDatabase::instance().schema(QStringLiteral("dbData")); }

    void addCompany(int id, const QString& name, const QString& cmf, const QString& type = QString(),
                    const QString& compM1 = QString(), const QString& compM2 = QString())
    {
        // CompS1 is always 'D'. An empty type is stored as NULL instead of an empty string. The
        // columns not listed keep their defaults.
        TDatabase::instance().exec(QStringLiteral("INSERT INTO %1.Company (Id, Name1, MOXCode, CompType, CompS1, CompM1, CompM2) "
                                                  "VALUES (?, ?, ?, ?, 'D', ?, ?)")
                                       .arg(data()),
                                   {id, name, cmf, type.isEmpty() ? QVariant() : type, compM1, compM2});
    }

    QVariant column(const char* name, int id)
    {
        // Reads one column of the row with the given Id. The column name is spliced into the SQL,
        // so only fixed names are passed.
        return TDatabase::instance().scalar(QStringLiteral("SELECT %1 FROM %2.Company WHERE Id = ?").arg(QLatin1String(name), data()), {id});
    }
};

} // namespace raz::test
