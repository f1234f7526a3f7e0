/*
 * Builds, for each control test, a one-row table "T", a TCDVTable and a data source over it, a
 * validation engine given that table plus a scheme and combo list, and a 400 × 300 window. A test
 * loads a profile with setProfile, adds controls, then calls start, which shows the window before
 * running INIT and switching the engine on. value and set read and write the current row directly.
 */
#pragma once

#include "app/raz_error.h"
#include "core/data/storage_fixture.h"
#include "data/data_source.h"
#include "data/field_type.h"
#include "support/scripted_prompt.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_profile.h"
#include "validation/cdv_scheme.h"
#include "validation/cdv_table.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace raz::test {

// A table "T" with one row, an engine over it with a profile written by the
// test, a data source for the controls and a shown window to put them in.
class ControlsFixture : public StorageFixture {
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        db().exec(QStringLiteral("CREATE TABLE company.\"T\" (\"Name\" %1, \"Code\" %1, \"Flag\" %2, \"Kind\" %3, \"KindDesc\" %4, "
                                 "\"Count\" %5, \"DDate\" %6, \"SDate\" %7)")
                      .arg(declaredType(TFieldType::String, 20), declaredType(TFieldType::String, 1),
                           declaredType(TFieldType::String, 2), declaredType(TFieldType::String, 40),
                           declaredType(TFieldType::Integer, 0), declaredType(TFieldType::Date, 0),
                           declaredType(TFieldType::String, 10)));
        // DEFAULT VALUES with no column defaults leaves every column null, so each test starts
        // from an empty row.
        db().exec(QStringLiteral("INSERT INTO company.\"T\" DEFAULT VALUES"));
        table.setDatabaseName(QStringLiteral("dbCompany"));
        table.setTableName(QStringLiteral("T.db"));
        engine.setCDVScheme(&scheme);
        engine.setComboList(&combos);
        engine.setTable(&table);
        source.setDataSet(&table);
        window.setObjectName(QStringLiteral("frmTest"));
        window.resize(400, 300);
    }
    // Undoes SetUp from the engine outward: the engine is switched off and loses the table before
    // the table closes, and the base storage goes last.
    void TearDown() override
    {
        engine.setActive(false);
        engine.setTable(nullptr);
        table.close();
        StorageFixture::TearDown();
    }

    // Must run before start, since INIT is executed from whatever profile the scheme holds at that
    // point.
    void setProfile(const QString& text)
    {
        TCDVProfile p;
        p.load(text.split(QLatin1Char('\n')), QStringLiteral("test profile"));
        scheme.setProfile(std::move(p));
    }

    // Shows the window, binds the engine to it, runs INIT and switches it on.
    void start()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        engine.AttachWindow(&window);
        engine.ExecuteSection(QStringLiteral("INIT"));
        engine.setActive(true);
    }

    QString value(const QString& field) const
    {
        const TField* f = table.fieldByName(field);
        // A null field reads as an empty string, so tests that must tell null from empty check
        // isNull on the field itself.
        return f->isNull() ? QString() : f->asString();
    }
    void set(const QString& field, const QVariant& v)
    {
        // Leaves the row in edit mode without posting it.
        if (!table.inEditMode())
            table.edit();
        table.fieldByName(field)->setValue(v);
    }

    static QColor invalid() { return QColor(255, 255, 183); }

    ScriptedPrompt prompt;
    TCDVScheme scheme;
    TCDVComboItemList combos;
    TCDVTable table;
    // Members are destroyed in reverse order, so the window and its controls go before the source,
    // the engine and the table.
    TCDV engine;
    TDataSource source;
    QWidget window;
};

} // namespace raz::test
