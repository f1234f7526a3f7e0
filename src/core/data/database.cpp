/*
 * Runs one in-memory SQLite connection, held by a single instance created on first use, and
 * attaches one database file per folder under a schema name. Four logical databases, each known
 * under several aliases, map to fixed schemas through bind. Other folders get numbered schemas on
 * demand through schemaForFolder and are detached through release. exec runs each statement and
 * throws RazError carrying the SQL text on failure. execCached keeps prepared statements by SQL
 * text, and the detaching paths clear that cache first.
 */
#include "data/database.h"

#include "app/raz_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace raz {

namespace {
TDatabase* g_instance = nullptr;

// Search order for unqualified table names: the company's own tables first,
// then common data, system tables, and the base company folder last (it holds
// the same tables as a company folder).
const QList<QPair<QString, QString>>& schemaOrder()
{
    static const QList<QPair<QString, QString>> order = {
        {QStringLiteral("dbCompany"), QStringLiteral("company")},
        {QStringLiteral("dbData"), QStringLiteral("data")},
        {QStringLiteral("dbTbls"), QStringLiteral("tbls")},
        {QStringLiteral("dbBase"), QStringLiteral("base")},
    };
    return order;
}

QString canonicalName(const QString& databaseName)
{
    const QString n = databaseName.trimmed().toUpper();
    // Aliases are compared after trimming and upper-casing, so " commontbls " gives dbTbls. An
    // unknown name gives an empty string, which bind rejects and the lookups treat as unbound.
    if (n == QLatin1String("DBTBLS") || n == QLatin1String("TBLS") || n == QLatin1String("COMMONTBLS")
        || n == QLatin1String("DBCOMMONTBLS") || n == QLatin1String("COMMTBLSDB") || n == QLatin1String("TBLSDB"))
        return QStringLiteral("dbTbls");
    if (n == QLatin1String("DBDATA") || n == QLatin1String("DATA") || n == QLatin1String("DATADB"))
        return QStringLiteral("dbData");
    if (n == QLatin1String("DBCOMPANY") || n == QLatin1String("COMPANY") || n == QLatin1String("COMPANYDB"))
        return QStringLiteral("dbCompany");
    if (n == QLatin1String("DBBASE") || n == QLatin1String("BASE"))
        return QStringLiteral("dbBase");
    return QString();
}

QString schemaOf(const QString& canonical)
{
    for (const auto& [name, schema] : schemaOrder())
        if (name == canonical)
            return schema;
    return QString();
}
} // namespace

TDatabase& TDatabase::instance()
{
    // The instance is created on first use; after shutdown deletes it, the next call creates a new
    // one.
    if (!g_instance)
        g_instance = new TDatabase();
    return *g_instance;
}

void TDatabase::shutdown()
{
    delete g_instance;
    g_instance = nullptr;
}

TDatabase::TDatabase()
{
    static int serial = 0;
    // Each instance gets its own connection name, for example raz-1 and then raz-2 after a
    // shutdown, because QSqlDatabase connection names are shared across the whole process.
    m_connectionName = QStringLiteral("raz-%1").arg(++serial);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // The main database lives only in memory; table files join it through ATTACH.
    m_db.setDatabaseName(QStringLiteral(":memory:"));
    if (!m_db.open())
        throw RazError(QStringLiteral("Unable to open the database engine: ") + m_db.lastError().text());
    exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

TDatabase::~TDatabase()
{
    // Cached queries are dropped and m_db is reset before removeDatabase, so no query or handle
    // still uses the connection when it is removed.
    m_cached.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString TDatabase::normalizeFolder(const QString& folder)
{
    QString f = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // With the trailing slash, "dir/data" and "dir/data/" compare equal in the bound lists, and
    // FileName can be appended directly.
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString TDatabase::quoteIdent(const QString& name)
{
    QString q = name;
    // For example, my"tab becomes "my""tab".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void TDatabase::bind(const QString& databaseName, const QString& folder)
{
    const QString canonical = canonicalName(databaseName);
    if (canonical.isEmpty())
        throw RazError(QStringLiteral("Unknown database ") + databaseName);
    const QString normalized = normalizeFolder(folder);
    // Rebinding a logical database to the folder it already has changes nothing. A new folder
    // replaces the old one and makes every bound schema be reattached.
    for (auto& b : m_bound) {
        if (b.schema == schemaOf(canonical)) {
            if (b.folder == normalized)
                return;
            b.folder = normalized;
            reattachAll();
            return;
        }
    }
    m_bound.append({schemaOf(canonical), normalized});
    reattachAll();
}

bool TDatabase::isBound(const QString& databaseName) const
{
    return !folder(databaseName).isEmpty();
}

QString TDatabase::folder(const QString& databaseName) const
{
    const QString s = schemaOf(canonicalName(databaseName));
    for (const auto& b : m_bound)
        if (b.schema == s)
            return b.folder;
    return QString();
}

QString TDatabase::schema(const QString& databaseName) const
{
    const QString s = schemaOf(canonicalName(databaseName));
    for (const auto& b : m_bound)
        if (b.schema == s)
            return s;
    return QString();
}

QString TDatabase::schemaForFolder(const QString& folder)
{
    const QString normalized = normalizeFolder(folder);
    for (const auto& b : m_bound)
        if (b.folder == normalized)
            return b.schema;
    for (const auto& b : m_onDemand)
        if (b.folder == normalized)
            return b.schema;
    // Any other folder gets a schema named f followed by a running number. A folder already bound
    // or attached on demand reuses its schema, so each folder is attached only once.
    const QString schema = QStringLiteral("f%1").arg(m_nextSchema++);
    attach(schema, normalized);
    m_onDemand.append({schema, normalized});
    return schema;
}

void TDatabase::release(const QString& schema)
{
    // The cache is cleared even when the schema is not an on-demand one; schemas set up through
    // bind are never detached here.
    m_cached.clear();
    for (int i = 0; i < m_onDemand.size(); ++i) {
        if (m_onDemand[i].schema == schema) {
            detach(schema);
            m_onDemand.removeAt(i);
            return;
        }
    }
}

void TDatabase::reattachAll()
{
    m_cached.clear();
    for (const auto& b : m_bound)
        detach(b.schema);
    // SQLite searches attached databases in the order they were attached when a table name is
    // unqualified. Reattaching in schemaOrder therefore keeps company, data, tbls, base as the
    // search order, whatever order bind was called in.
    for (const auto& [name, schema] : schemaOrder()) {
        for (const auto& b : m_bound)
            if (b.schema == schema)
                attach(b.schema, b.folder);
    }
}

void TDatabase::attach(const QString& schema, const QString& folder)
{
    // The folder is created when missing; SQLite then creates the database file on ATTACH if it
    // does not exist.
    if (!QDir().mkpath(folder))
        throw RazError(QStringLiteral("Unable to create directory ") + folder);
    // The file path is passed as a bound parameter, but the schema name cannot be, so it is joined
    // into the SQL text.
    exec(QStringLiteral("ATTACH DATABASE ? AS ") + schema, {folder + QLatin1String(FileName)});
    // WAL lets other stations' readers go on while one writes; NORMAL sync is
    // safe with WAL and keeps posting fast.
    exec(QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(schema));
    exec(QStringLiteral("PRAGMA %1.synchronous = NORMAL").arg(schema));
}

void TDatabase::detach(const QString& schema)
{
    QSqlQuery q = exec(QStringLiteral("PRAGMA database_list"));
    bool attached = false;
    // Column 1 of database_list is the schema name. Detaching only a listed schema avoids the
    // error DETACH raises for an unknown one.
    while (q.next())
        if (q.value(1).toString() == schema)
            attached = true;
    q.finish();
    if (attached)
        exec(QStringLiteral("DETACH DATABASE ") + schema);
}

QSqlQuery TDatabase::exec(const QString& sql, const QVariantList& params)
{
    QSqlQuery q(m_db);
    // Results are forward-only: rows are read once and in order, as every caller here does.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw RazError(q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    // Parameters bind by position, in list order, to the ? marks.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        throw RazError(q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    return q;
}

void TDatabase::execCached(const QString& sql, const QVariantList& params)
{
    auto it = m_cached.find(sql);
    if (it == m_cached.end()) {
        QSqlQuery q(m_db);
        if (!q.prepare(sql))
            throw RazError(q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
        // Each distinct SQL text is prepared once and reused; its bound values are replaced on
        // every call.
        it = m_cached.insert(sql, std::move(q));
    }
    for (int i = 0; i < params.size(); ++i)
        it->bindValue(i, params[i]);
    const bool ok = it->exec();
    // The error text is taken before finish, which resets the query.
    const QString error = ok ? QString() : it->lastError().text();
    it->finish();
    if (!ok)
        throw RazError(error + QStringLiteral(" [") + sql + QLatin1Char(']'));
}

QVariant TDatabase::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(sql, params);
    // Returns the first column of the first row; an empty result gives an invalid QVariant, whose
    // toInt is 0.
    return q.next() ? q.value(0) : QVariant();
}

bool TDatabase::tableExists(const QString& schema, const QString& table)
{
    // The table name is matched case-insensitively.
    return scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                      .arg(schema),
                  {table})
               .toInt()
        > 0;
}

QList<TDatabase::Column> TDatabase::columns(const QString& schema, const QString& table)
{
    QList<Column> out;
    QSqlQuery q = exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoteIdent(table)));
    while (q.next()) {
        Column c;
        // Rows of table_info hold the column name in position 1 and the declared type in position
        // 2; fieldDefFromDeclared builds the field definition from both.
        c.name = q.value(1).toString();
        c.declared = q.value(2).toString();
        c.def = fieldDefFromDeclared(c.name, c.declared);
        out.append(c);
    }
    return out;
}

QStringList TDatabase::tables(const QString& schema)
{
    QStringList out;
    QSqlQuery q = exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY name").arg(schema));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void TDatabase::dropTable(const QString& schema, const QString& table)
{
    // With IF EXISTS, a missing table is not an error.
    exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, quoteIdent(table)));
}

void TDatabase::renameTable(const QString& schema, const QString& from, const QString& to)
{
    exec(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(schema, quoteIdent(from), quoteIdent(to)));
}

} // namespace raz
