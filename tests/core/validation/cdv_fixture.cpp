/*
 * Implements the EngineFixture steps. SetUp sends the error log under the temporary root and wires
 * the engine to the fixture's scheme and combo list. makeTable creates the table, opens it and
 * binds it to the engine. The helpers then read, write and look up fields through that table and
 * engine. TearDown unbinds and closes the table and resets the log folder before the base
 * teardown.
 */
#include "cdv_fixture.h"

#include "app/date_format.h"
#include "data/field_type.h"

namespace raz::test {

void EngineFixture::SetUp()
{
    // The base SetUp runs first because root, used for the log folder, comes from it.
    StorageFixture::SetUp();
    TCDVErrorLog::instance().setFolder(root.file(QStringLiteral("LOGS")));
    window.setObjectName(QStringLiteral("frmTest"));
    engine.setCDVScheme(&scheme);
    engine.setComboList(&combos);
    // The diagnostic mode is set on TCDV as a whole, not on this engine, so it is reset here to
    // keep one test's setting from reaching the next.
    TCDV::setDiagnosticMode(std::nullopt);
}

void EngineFixture::TearDown()
{
    // The engine lets go of the table before the table closes.
    engine.setTable(nullptr);
    table.close();
    TCDVErrorLog::instance().setFolder(QString());
    StorageFixture::TearDown();
}

void EngineFixture::makeTable(const QList<Column>& columns, bool withRow)
{
    QStringList defs;
    for (const Column& c : columns)
        defs << TDatabase::quoteIdent(c.name) + QLatin1Char(' ') + declaredType(c.type, c.type == TFieldType::String ? c.size : 0);
    db().exec(QStringLiteral("CREATE TABLE company.\"T\" (%1)").arg(defs.join(QStringLiteral(", "))));
    if (withRow)
        db().exec(QStringLiteral("INSERT INTO company.\"T\" DEFAULT VALUES"));
    table.setDatabaseName(QStringLiteral("dbCompany"));
    table.setTableName(QStringLiteral("T.db"));
    engine.setTable(&table);
}

void EngineFixture::setProfile(const QString& text)
{
    TCDVProfile p;
    p.load(text.split(QLatin1Char('\n')), QStringLiteral("test profile"));
    scheme.setProfile(std::move(p));
}

QString EngineFixture::value(const QString& name)
{
    // A null field reads as an empty QString, not as its asString text.
    return table.fieldByName(name)->isNull() ? QString() : table.fieldByName(name)->asString();
}

void EngineFixture::set(const QString& name, const QString& v)
{
    // Edit mode is entered only when needed, so several sets within one record stay in one edit.
    if (!table.inEditMode())
        table.edit();
    table.fieldByName(name)->setAsString(v);
}

TCDVField& EngineFixture::field(const QString& name)
{
    TCDVField* f = engine.findField(name);
    // Throwing RazError with the field name makes a test fail with that name instead of
    // dereferencing null.
    if (!f)
        throw RazError(QStringLiteral("no field ") + name);
    return *f;
}

FakeControl* EngineFixture::addControl(const QString& name, const QString& fieldName, quint8 kind, QObject* parent)
{
    // Without a parent the control goes under window, which attach hands to the engine.
    return new FakeControl(parent ? parent : &window, name, fieldName, kind);
}

void EngineFixture::attach()
{
    engine.AttachWindow(&window);
    engine.setActive(true);
}

} // namespace raz::test
