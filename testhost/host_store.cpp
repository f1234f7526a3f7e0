#include "host_store.h"

#include "app/raz_error.h"

#include <QDir>
#include <QSqlError>
#include <QUuid>

namespace raz::testhost {

namespace {
// Used as the minimum and maximum of text settings: a minimum of 1 above a maximum of 0 is the
// header's marker for a text setting, so setSetting skips the range check for them.
constexpr qint64 Text = 1;
constexpr qint64 NoMax = 0;
} // namespace

const QList<HostStore::SettingDefinition>& HostStore::settingDefinitions()
{
    // Built once, on the first call. Entries read as name, default, minimum, maximum, meaning. For
    // "lock_threshold" {3, 1, 100}, any stored value from "1" to "100" is accepted and "0" is
    // refused. Entries whose minimum is Text and maximum NoMax take any text, including an empty
    // string.
    static const QList<SettingDefinition> defs = {
        {"pbkdf2_iterations", "100000", 1000, 10000000, "PBKDF2-SHA256 iterations for new password hashes"},
        {"lock_threshold", "3", 1, 100, "refused sign-ons in a row that lock an account"},
        {"lock_seconds", "900", 1, 86400 * 30, "how long a locked account stays locked"},
        {"token_lifetime", "1800", 1, 86400 * 7, "seconds a sign-on token stays valid"},
        {"ticket_lifetime", "600", 1, 86400, "seconds a service ticket stays valid"},
        {"reset_code_lifetime", "900", 1, 86400, "seconds a password-reset code stays valid"},
        {"password_min_length", "6", 3, 8, "shortest password accepted by update and reset"},
        {"region", "TEST", Text, NoMax, "region reported to clients (\"PROD\" = production)"},
        {"jurisdiction", "IN", Text, NoMax, "jurisdiction of companies created without one"},
        {"services", "NMVTIS,POLK,JEX,RUZ,DOCIMAGING,ATC", Text, NoMax, "services tickets are issued for"},
        {"latest_product", "", Text, NoMax, "product identification of the current release; others see an update pending"},
        {"fee_schedule", "", Text, NoMax, "fee schedule file (empty: data/testhost/FeeSchedule.txt beside the program)"},
        {"recovery_page_size", "255", 1, 255, "control numbers per page of a recovery list"},
        {"list_status", "", Text, NoMax, "when set, the status every list-message reply carries (fault drill: e.g. 9)"},
        {"paging_stuck", "0", 0, 1, "1: name searches and recovery lists answer their first page whatever page is asked (fault drill)"},
        {"drop_reply", "", Text, NoMax, "a control number (\"*\": any): its registration is completed and the reply is dropped (fault drill)"},
        {"transactions_offline", "0", 0, 1, "1: every transaction message is answered \"data base not available\""},
        {"nmvtis_token_marker", "STATELINKNMVTISREPORTTOKEN", Text, NoMax, "what NMVTIS requests carry in place of a token"},
        {"atc_application_id", "968D9140-0CBA-41DE-B419-467C299581C4", Text, NoMax, "ATC application identifier the host accepts"},
        {"atc_page_lifetime", "600", 1, 86400, "seconds an ATC hand-over address stays open"},
        {"demo_password", "train1", Text, NoMax, "password the --demo seed gives the demo clerk when it adds the clerk"},
        {"support_code_key", "", Text, NoMax, "key of the support password of the day (empty: SupportCodeKey of data/RAZ.ini beside the program)"},
        {"files_folder", "", Text, NoMax, "folder of the data files served to the updater (empty: data/testhost/files beside the program)"},
        {"file_missing", "", Text, NoMax, "name of a data file the file service answers as not there (fault drill)"},
        {"file_truncated", "", Text, NoMax, "name of a data file the file service sends cut to half (fault drill)"},
        {"dms_groups", "ACCOUNTING", Text, NoMax, "ADP groups the DMS stand-in knows (comma-separated); a journal header naming another group is refused"},
        {"dms_user_name", "ACCTCLERK", Text, NoMax, "user name the DMS stand-in answers a user check with"},
        {"dms_error", "", Text, NoMax, "fault drill of the DMS stand-in: user (user check refused), header (journal header refused), detail (journal lines with errors), silent (no replies)"},
        {"jex_status", "", Text, NoMax, "fault drill of the JEX service: 700 (posted with a warning), fatal (refused), unavailable (503)"},
        {"docimaging_page_bytes", "8388608", 1024, 50 * 1024 * 1024, "largest page file the document image service takes (bytes)"},
        {"docimaging_max_pages", "50", 1, 500, "most pages a document bundle holds"},
        {"docimaging_error", "", Text, NoMax,
         "fault drill of the document image service: create, fetch, save (that operation refused), hostile (fetched pages"
         " with file names and codes that leave the image folder), unavailable (503)"},
        {"printer_status", "NNNNNNNN", Text, NoMax,
         "status line the certificate printer answers SOH \"A\" with (Y at 2 paper out, 3 ribbon out, 6 paused,"
         " 7/8 busy, 1/4/5 undefined: e.g. NYNNNNNN); \"silent\": no answer (fault drill)"},
    };
    // A reference to the function-local static, valid for the rest of the program.
    return defs;
}

HostStore::HostStore(const QString& dataDir)
    : m_dataDir(QDir(dataDir).absolutePath()),
      m_connection(QStringLiteral("testhost-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be created
    // throws.
    if (!QDir().mkpath(m_dataDir))
        throw RazError(QStringLiteral("Cannot create the data folder %1").arg(m_dataDir));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(QDir(m_dataDir).filePath(QStringLiteral("testhost.sqlite")));
    // The value is in milliseconds: a statement that meets a lock held by another connection waits
    // up to five seconds before it fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw RazError(QStringLiteral("Cannot open the host store in %1: %2").arg(m_dataDir, db.lastError().text()));
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    createSchema();
}

// The inner block destroys the QSqlDatabase handle before removeDatabase runs. Qt warns and leaves
// the connection in place while handles to it are still alive.
HostStore::~HostStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void HostStore::createSchema()
{
    // IF NOT EXISTS lets the constructor open an existing file without losing its data. A table
    // that already exists keeps its old columns, so a column added here never reaches an older
    // file.
    static const char* const statements[] = {
        "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS companies(cmf TEXT PRIMARY KEY, name TEXT NOT NULL, jurisdiction TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS users(cmf TEXT NOT NULL REFERENCES companies(cmf), user_id TEXT NOT NULL,"
        " display_name TEXT NOT NULL, salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
        " auth_method TEXT NOT NULL DEFAULT '', auth_contact TEXT NOT NULL DEFAULT '',"
        " failed_count INTEGER NOT NULL DEFAULT 0, locked_until INTEGER NOT NULL DEFAULT 0,"
        " PRIMARY KEY(cmf, user_id))",
        "CREATE TABLE IF NOT EXISTS tokens(hash BLOB PRIMARY KEY, cmf TEXT NOT NULL, user_id TEXT NOT NULL,"
        " product TEXT NOT NULL, expires INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS tickets(hash BLOB PRIMARY KEY, service TEXT NOT NULL, cmf TEXT NOT NULL,"
        " user_id TEXT NOT NULL, expires INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS terminals(id INTEGER PRIMARY KEY, cmf TEXT NOT NULL, machine TEXT NOT NULL,"
        " product TEXT NOT NULL, first_seen INTEGER NOT NULL, UNIQUE(cmf, machine))",
        "CREATE TABLE IF NOT EXISTS sessions(id INTEGER PRIMARY KEY, token_hash BLOB NOT NULL, cmf TEXT NOT NULL,"
        " user_id TEXT NOT NULL, mode INTEGER NOT NULL, product TEXT NOT NULL, opened INTEGER NOT NULL,"
        " closed INTEGER)",
        "CREATE TABLE IF NOT EXISTS messages(id INTEGER PRIMARY KEY, cmf TEXT NOT NULL, text TEXT NOT NULL,"
        " created INTEGER NOT NULL, read INTEGER NOT NULL DEFAULT 0)",
        "CREATE TABLE IF NOT EXISTS resets(cmf TEXT NOT NULL, user_id TEXT NOT NULL, path TEXT NOT NULL,"
        " code_hash BLOB NOT NULL, expires INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0,"
        " PRIMARY KEY(cmf, user_id))",
        "CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY, cmf TEXT NOT NULL, user_id TEXT NOT NULL,"
        " channel TEXT NOT NULL, address TEXT NOT NULL, text TEXT NOT NULL, created INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS printer_jobs(id INTEGER PRIMARY KEY, received INTEGER NOT NULL,"
        " peer TEXT NOT NULL, data BLOB NOT NULL)",
    };
    // Each statement goes through exec on its own, because one prepared query holds only one SQL
    // statement.
    for (const char* sql : statements)
        exec(QString::fromLatin1(sql));
}

// Values bind positionally, in list order, to the '?' placeholders. Passing false to database()
// fetches the connection the constructor opened without trying to open it again.
QSqlQuery HostStore::exec(const QString& sql, const QVariantList& values) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.prepare(sql))
        throw RazError(QStringLiteral("Host store: cannot prepare \"%1\": %2").arg(sql, q.lastError().text()));
    for (const QVariant& v : values) {
        // A null QString would bind as SQL NULL; every text column here is NOT NULL.
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            q.addBindValue(QStringLiteral(""));
        else
            q.addBindValue(v);
    }
    // Both prepare and exec failures carry the SQL text and the driver's message, so a throw shows
    // which statement failed.
    if (!q.exec())
        throw RazError(QStringLiteral("Host store: \"%1\" failed: %2").arg(sql, q.lastError().text()));
    // Callers must call next() before reading the first row. A statement that returns no rows
    // simply yields no rows.
    return q;
}

// Starts a transaction on this store's connection. Every later exec joins it until commit or
// rollback.
void HostStore::begin()
{
    if (!QSqlDatabase::database(m_connection, false).transaction())
        throw RazError(QStringLiteral("Host store: cannot start a transaction"));
}

void HostStore::commit()
{
    if (!QSqlDatabase::database(m_connection, false).commit())
        throw RazError(QStringLiteral("Host store: cannot commit"));
}

// Unlike begin and commit, this reports nothing: a failed rollback is silent.
void HostStore::rollback()
{
    QSqlDatabase::database(m_connection, false).rollback();
}

// The name must appear in the definition table before the database is read, so an unknown name
// throws even if a row for it exists. With no stored row, "lock_threshold" returns its default
// "3".
QString HostStore::setting(const QString& name) const
{
    for (const SettingDefinition& d : settingDefinitions()) {
        if (name == QLatin1String(d.name)) {
            QSqlQuery q = exec(QStringLiteral("SELECT value FROM settings WHERE name = ?"), {name});
            return q.next() ? q.value(0).toString() : QString::fromLatin1(d.defaultValue);
        }
    }
    throw RazError(QStringLiteral("Unknown test-host setting '%1'").arg(name));
}

qint64 HostStore::integerSetting(const QString& name) const
{
    // toLongLong gives 0 for text that is not a number. A text setting such as "region", or an
    // empty default, reads as 0 here.
    return setting(name).toLongLong();
}

void HostStore::setSetting(const QString& name, const QString& value)
{
    for (const SettingDefinition& d : settingDefinitions()) {
        if (name != QLatin1String(d.name))
            continue;
        // Only integer settings are range-checked. For "paging_stuck" {0, 1}, "2" and "yes" both
        // throw, while "1" is stored. A value is stored as the text given, not as the parsed
        // number.
        if (d.minimum <= d.maximum) {
            bool ok = false;
            const qint64 v = value.toLongLong(&ok);
            if (!ok || v < d.minimum || v > d.maximum)
                throw RazError(QStringLiteral("Setting '%1' must be a whole number from %2 to %3")
                                   .arg(name).arg(d.minimum).arg(d.maximum));
        }
        // name is the primary key, so this either inserts the single row for the setting or
        // replaces its value.
        exec(QStringLiteral("INSERT INTO settings(name, value) VALUES(?, ?)"
                            " ON CONFLICT(name) DO UPDATE SET value = excluded.value"),
             {name, value});
        return;
    }
    throw RazError(QStringLiteral("Unknown test-host setting '%1'").arg(name));
}

} // namespace raz::testhost
