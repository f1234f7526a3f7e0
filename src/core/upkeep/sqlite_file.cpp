/*
 * Wraps the SQLite C API for a single file. The constructor opens the connection in the chosen
 * mode, and exec runs statements with or without bound values. query walks result rows through the
 * internal Statement, which prepares, binds, steps and turns each row into QVariants; scalar,
 * rows, check and tables are all built on query. snapshotTo copies the database into a new file
 * with the online backup API. Each SQLite failure becomes a RazError naming the file, SQLite's
 * message and the statement.
 */
#include "upkeep/sqlite_file.h"

#include "app/raz_error.h"

#include <QFile>
#include <sqlite3.h>

namespace raz {

namespace {

// Owns one prepared statement. The destructor finalizes it even when preparation failed and left
// it null, or when an exception unwinds the caller.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& path) : m_db(db), m_path(path)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail(sql);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Values are bound by position, starting at 1. Null or invalid values bind NULL; Int, UInt,
    // LongLong and Bool bind int64; Double binds a double; QByteArray binds a blob; anything else
    // binds its string form as UTF-8 text. SQLITE_TRANSIENT makes SQLite copy the bytes, since the
    // local QByteArray dies at the end of its branch.
    void bind(const QVariantList& params)
    {
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            int rc = SQLITE_OK;
            if (v.isNull() || !v.isValid()) {
                rc = sqlite3_bind_null(m_stmt, i + 1);
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool
                       || v.typeId() == QMetaType::UInt) {
                rc = sqlite3_bind_int64(m_stmt, i + 1, v.toLongLong());
            } else if (v.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(m_stmt, i + 1, v.toDouble());
            } else if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(m_stmt, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            } else {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(m_stmt, i + 1, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            }
            if (rc != SQLITE_OK)
                fail(QStringLiteral("bind"));
        }
    }
    // True while rows come.
    bool step()
    {
        // Any result other than ROW or DONE throws with the statement's text; the return after
        // fail is never reached.
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(QString::fromUtf8(sqlite3_sql(m_stmt)));
        return false;
    }
    // Columns map by their storage class in the current row: NULL to an invalid QVariant, INTEGER
    // to qint64, FLOAT to double, BLOB to QByteArray and TEXT (the default) to QString. The byte
    // count is read after the pointer, as SQLite needs for a correct length.
    QVariantList row() const
    {
        QVariantList out;
        const int n = sqlite3_column_count(m_stmt);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(m_stmt, c)) {
            case SQLITE_NULL: out << QVariant(); break;
            case SQLITE_INTEGER: out << QVariant(qint64(sqlite3_column_int64(m_stmt, c))); break;
            case SQLITE_FLOAT: out << QVariant(sqlite3_column_double(m_stmt, c)); break;
            case SQLITE_BLOB:
                out << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, c)),
                                           sqlite3_column_bytes(m_stmt, c)));
                break;
            default:
                out << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c)),
                                                  sqlite3_column_bytes(m_stmt, c)));
            }
        }
        return out;
    }
    [[noreturn]] void fail(const QString& what) const
    {
        throw RazError(QStringLiteral("%1: %2 [%3]").arg(m_path, QString::fromUtf8(sqlite3_errmsg(m_db)), what));
    }

private:
    sqlite3* m_db;
    // A reference to the owning SqliteFile's path, so a Statement must not outlive that string.
    const QString& m_path;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace

// ReadOnly and ReadWrite require an existing file, and only Create may make one. NOMUTEX leaves
// out SQLite's per-connection locking, so one SqliteFile must not be used from two threads at
// once.
SqliteFile::SqliteFile(const QString& path, Mode mode) : m_path(path)
{
    if (mode != Mode::Create && !QFile::exists(path))
        throw RazError(QStringLiteral("%1: no such database file").arg(path));
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
        : mode == Mode::ReadWrite           ? SQLITE_OPEN_READWRITE
                                            : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails; its message is read before
        // the handle is closed, and a null handle means allocation failed.
        const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw RazError(QStringLiteral("%1: %2").arg(path, text));
    }
    // A locked database is retried for up to 10 seconds before SQLITE_BUSY is returned. Extended
    // codes stay off, so results compare against the plain codes.
    sqlite3_busy_timeout(m_db, 10000);
    sqlite3_extended_result_codes(m_db, 0);
}

SqliteFile::~SqliteFile()
{
    sqlite3_close_v2(m_db);
}

void SqliteFile::exec(const QString& sql, const QVariantList& params)
{
    // Without values, sqlite3_exec runs the text as given, which may hold several statements
    // separated by semicolons. With values, only the first statement is prepared, bound and
    // stepped to the end.
    if (params.isEmpty()) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_free(error);
            throw RazError(QStringLiteral("%1: %2 [%3]").arg(m_path, text, sql));
        }
        return;
    }
    Statement st(m_db, sql, m_path);
    st.bind(params);
    while (st.step()) {
    }
}

void SqliteFile::query(const QString& sql, const QVariantList& params, const std::function<bool(const QVariantList&)>& row)
{
    Statement st(m_db, sql, m_path);
    st.bind(params);
    while (st.step())
        if (!row(st.row()))
            return;
}

QVariant SqliteFile::scalar(const QString& sql, const QVariantList& params)
{
    QVariant out;
    // Yields the first column of the first row, or an invalid QVariant when there are no rows;
    // returning false stops after that row.
    query(sql, params, [&](const QVariantList& r) {
        out = r.value(0);
        return false;
    });
    return out;
}

QList<QVariantList> SqliteFile::rows(const QString& sql, const QVariantList& params)
{
    QList<QVariantList> out;
    query(sql, params, [&](const QVariantList& r) {
        out << r;
        return true;
    });
    return out;
}

void SqliteFile::snapshotTo(const QString& target)
{
    // An existing target is removed so the backup writes into a new file.
    QFile::remove(target);
    sqlite3* dest = nullptr;
    if (sqlite3_open_v2(target.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString text = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QStringLiteral("out of memory");
        sqlite3_close_v2(dest);
        throw RazError(QStringLiteral("%1: %2").arg(target, text));
    }
    QString failure;
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", m_db, "main");
    if (!b) {
        failure = QString::fromUtf8(sqlite3_errmsg(dest));
    } else {
        int rc = SQLITE_OK;
        int busy = 0;
        // One step copies every page under one read transaction: a consistent
        // moment that writers in WAL mode do not disturb.
        while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++busy > 200)
                break;
            sqlite3_sleep(50);
        }
        if (rc != SQLITE_DONE)
            failure = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_backup_finish(b);
    }
    // The copy is switched to rollback-journal mode, so it stands alone without a -wal beside it.
    if (failure.isEmpty() && sqlite3_exec(dest, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        failure = QString::fromUtf8(sqlite3_errmsg(dest));
    sqlite3_close_v2(dest);
    // On any failure the partial target is deleted before the throw.
    if (!failure.isEmpty()) {
        QFile::remove(target);
        throw RazError(QStringLiteral("%1: snapshot failed: %2").arg(m_path, failure));
    }
}

// A check that throws becomes one problem line instead of propagating, and an empty result also
// becomes a problem, so only a single "ok" line passes isOk.
QStringList SqliteFile::check(bool quick, int maxErrors)
{
    QStringList out;
    try {
        query(QStringLiteral("PRAGMA %1(%2)").arg(quick ? QStringLiteral("quick_check") : QStringLiteral("integrity_check"))
                  .arg(maxErrors),
              {}, [&](const QVariantList& r) {
                  out << r.value(0).toString();
                  return true;
              });
    } catch (const RazError& e) {
        out << e.text();
    }
    if (out.isEmpty())
        out << QStringLiteral("the check returned nothing");
    return out;
}

QStringList SqliteFile::tables()
{
    QStringList out;
    // The escape makes the underscore literal, so only names beginning with "sqlite_" are left out
    // and a name such as "sqliteX" stays.
    query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                         "ORDER BY name"),
          {}, [&](const QVariantList& r) {
              out << r.value(0).toString();
              return true;
          });
    return out;
}

void SqliteFile::checkpoint()
{
    exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace raz
