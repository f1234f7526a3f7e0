#include "data/sql_display_function.h"

#include "app/raz_error.h"
#include "data/database.h"
#include "data/field_type.h"

#include <QHash>
#include <QSqlDriver>
#include <sqlite3.h>

namespace raz {

namespace {

// A decryptor with the texts it gave so far: a stored value always decrypts to
// the same text, so each is decrypted once and the next keystroke of a search
// does not decrypt the table again. Kept as UTF-8, as SQLite hands them over.
struct Decryption {
    TSqlDisplayFunction::Decryptor decrypt;
    QHash<QByteArray, QByteArray> clear;
};

QHash<int, Decryption>& decryptors()
{
    static QHash<int, Decryption> map;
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
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto type = TFieldType(sqlite3_value_int(argv[1]));
    const int decryptor = sqlite3_value_int(argv[2]);
    if (decryptor != 0) {
        if (auto it = decryptors().find(decryptor); it != decryptors().end()) {
            const QByteArray stored(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
            auto known = it->clear.constFind(stored);
            if (known == it->clear.constEnd()) {
                QString text;
                try {
                    text = it->decrypt(QString::fromUtf8(stored));
                } catch (const std::exception&) {
                    // A value that does not decode shows as stored, as the grid shows it.
                    text = QString::fromUtf8(stored);
                }
                known = it->clear.insert(stored, text.toUtf8());
            }
            sqlite3_result_text(ctx, known->constData(), int(known->size()), SQLITE_TRANSIENT);
            return;
        }
    }
    const QVariant stored = storedValue(argv[0]);
    QString text;
    try {
        text = decryptor != 0 ? stored.toString() : formatFieldValue(type, fromStorage(type, stored));
    } catch (const std::exception&) {
        text = stored.toString();
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

int TSqlDisplayFunction::addDecryptor(Decryptor decryptor)
{
    static int next = 0;
    decryptors().insert(++next, Decryption{std::move(decryptor), {}});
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
