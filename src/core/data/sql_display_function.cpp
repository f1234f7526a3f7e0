#include "data/sql_display_function.h"

#include "app/raz_error.h"
#include "data/database.h"
#include "data/field_type.h"

#include <QHash>
#include <QSqlDriver>
#include <sqlite3.h>

namespace raz {

namespace {

QHash<int, TSqlDisplayFunction::Decryptor>& decryptors()
{
    static QHash<int, TSqlDisplayFunction::Decryptor> map;
    return map;
}

QVariant storedValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

void displayText(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 3) {
        sqlite3_result_error(ctx, "raz_text takes three arguments", -1);
        return;
    }
    const QVariant stored = storedValue(argv[0]);
    if (stored.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto type = TFieldType(sqlite3_value_int(argv[1]));
    const int decryptor = sqlite3_value_int(argv[2]);
    QString text;
    try {
        if (decryptor != 0) {
            const auto it = decryptors().constFind(decryptor);
            text = it == decryptors().constEnd() ? stored.toString() : (*it)(stored.toString());
        } else {
            text = formatFieldValue(type, fromStorage(type, stored));
        }
    } catch (const std::exception&) {
        // A value that does not decode shows as stored, as the grid shows it.
        text = stored.toString();
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

int TSqlDisplayFunction::addDecryptor(Decryptor decryptor)
{
    static int next = 0;
    decryptors().insert(++next, std::move(decryptor));
    return next;
}

void TSqlDisplayFunction::removeDecryptor(int id)
{
    decryptors().remove(id);
}

void TSqlDisplayFunction::ensureRegistered(TDatabase& db)
{
    // One registration per connection; the connection's name is unique per
    // TDatabase instance, so a reopened database registers again.
    static QString registeredOn;
    const QString connection = db.connection().connectionName();
    if (registeredOn == connection)
        return;
    const QVariant handle = db.connection().driver()->handle();
    auto* sqlite = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    if (!sqlite)
        throw RazError(QStringLiteral("The database connection offers no SQLite handle"));
    if (sqlite3_create_function_v2(sqlite, Name, 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &displayText, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw RazError(QStringLiteral("Unable to register the SQL function ") + QLatin1String(Name) + QStringLiteral(": ")
                       + QString::fromUtf8(sqlite3_errmsg(sqlite)));
    registeredOn = connection;
}

} // namespace raz
