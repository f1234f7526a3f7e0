/*
 * Implements a table dataset on the shared SQLite connection. openCursor checks that the table
 * exists, loads its column definitions and reads only rowids, filtered by the bound condition and
 * sorted by orderClause. fetchRows then fills in values block by block through the row reader,
 * using the same qualified name. Inserts use one prepared statement that is kept until the cursor
 * reopens or closes; updates and deletes are keyed by rowid.
 */
#include "data/table.h"

#include "app/raz_error.h"
#include "data/database.h"
#include "data/rowid_writes.h"
#include "data/sql_translator.h"

#include <QSqlError>

namespace raz {

namespace {
// A statement the database refuses raises RazError with the SQL appended, so the failing text
// shows in the message.
QSqlQuery prepared(const QString& sql)
{
    QSqlQuery q(TDatabase::instance().connection());
    if (!q.prepare(sql))
        throw RazError(q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    return q;
}

void execOrThrow(QSqlQuery& q)
{
    if (!q.exec())
        throw RazError(q.lastError().text());
}
} // namespace

TTable::TTable(QObject* parent) : TDataSet(parent) {}

TTable::TTable(const QString& databaseName, const QString& tableName, QObject* parent)
    : TDataSet(parent), m_databaseName(databaseName), m_tableName(tableName)
{
}

TTable::~TTable() = default;

void TTable::requireClosed(const char* what) const
{
    if (active())
        throw RazError(QStringLiteral("Cannot perform this operation on an open dataset (%1)").arg(QLatin1String(what)));
}

void TTable::setDatabaseName(const QString& name)
{
    requireClosed("DatabaseName");
    m_databaseName = name;
}

void TTable::setTableName(const QString& name)
{
    requireClosed("TableName");
    m_tableName = name;
}

void TTable::setIndexFieldNames(const QString& names)
{
    m_indexFieldNames = names;
    if (active())
        refresh();
}

void TTable::setFilterSql(const QString& condition, const QVariantList& params)
{
    m_filterSql = condition;
    m_filterParams = params;
    if (active())
        refresh();
}

// Raises RazError when no schema is bound to the database name, whereas exists() just answers
// false.
QString TTable::qualifiedName() const
{
    const QString schema = TDatabase::instance().schema(m_databaseName);
    if (schema.isEmpty())
        throw RazError(QStringLiteral("Database %1 is not bound to a folder").arg(m_databaseName));
    return schema + QLatin1Char('.') + TDatabase::quoteIdent(TSqlTranslator::tableNameOf(m_tableName));
}

bool TTable::exists() const
{
    const QString schema = TDatabase::instance().schema(m_databaseName);
    return !schema.isEmpty() && TDatabase::instance().tableExists(schema, TSqlTranslator::tableNameOf(m_tableName));
}

QString TTable::orderClause() const
{
    QStringList cols;
    // Each listed name must match a loaded column case-insensitively, so "Name; Date" orders by
    // "Name", "Date", rowid. openCursor fills m_defs before it calls this.
    const QStringList names = m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& n : names) {
        bool known = false;
        for (const auto& d : m_defs)
            known = known || d.name.compare(n.trimmed(), Qt::CaseInsensitive) == 0;
        if (!known)
            throw RazError(QStringLiteral("Field '%1' not found").arg(n.trimmed()));
        cols << TDatabase::quoteIdent(n.trimmed());
    }
    if (cols.isEmpty()) {
        // The primary index, when the table has one, gives the natural order.
        auto& db = TDatabase::instance();
        const QString schema = TDatabase::instance().schema(m_databaseName);
        const QString table = TSqlTranslator::tableNameOf(m_tableName);
        // With no listed fields, the index whose name ends in __PK supplies the columns in index
        // order. Column 2 of each index_info row is the column name.
        QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE AND name LIKE '%__PK'").arg(schema), {table});
        if (q.next()) {
            QSqlQuery info = db.exec(QStringLiteral("PRAGMA %1.index_info(%2)").arg(schema, TDatabase::quoteIdent(q.value(0).toString())));
            while (info.next())
                cols << TDatabase::quoteIdent(info.value(2).toString());
        }
    }
    // rowid always ends the order, so rows with equal sort values keep the same sequence from one
    // read to the next.
    cols << QStringLiteral("rowid");
    return QStringLiteral(" ORDER BY ") + cols.join(QStringLiteral(", "));
}

void TTable::openCursor(QList<TFieldDef>& defs, std::vector<Row>& rows)
{
    auto& db = TDatabase::instance();
    m_qualified = qualifiedName();
    const QString schema = db.schema(m_databaseName);
    const QString table = TSqlTranslator::tableNameOf(m_tableName);
    if (!db.tableExists(schema, table))
        throw RazError(QStringLiteral("Table does not exist: %1").arg(m_tableName));
    m_defs.clear();
    for (const auto& c : db.columns(schema, table))
        m_defs << c.def;
    defs = m_defs;

    // Only rowids are read here, and the filter's bound values are passed with the statement in
    // order.
    QString sql = QStringLiteral("SELECT rowid FROM ") + m_qualified;
    if (!m_filterSql.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_filterSql;
    sql += orderClause();
    QSqlQuery q = db.exec(sql, m_filterParams);
    while (q.next())
        rows.push_back(Row{q.value(0).toLongLong(), {}});
    // Dropping the prepared insert and the reader's state discards anything tied to an earlier
    // open, whose columns may differ.
    m_insert.reset();
    m_reader.reset();
}

void TTable::closeCursor()
{
    m_insert.reset();
    m_reader.reset();
}

void TTable::fetchRows(std::vector<Row>& rows, int from, int count)
{
    m_reader.fill(m_qualified, m_defs, rows, from, count);
}

qint64 TTable::insertRow(QVector<QVariant>& values)
{
    auto& db = TDatabase::instance();
    for (int c = 0; c < m_defs.size(); ++c) {
        // An AutoInc value left null becomes the column's maximum plus one; on an empty table,
        // ifnull(max, 0) + 1 gives 1. The caller's vector is changed in place.
        if (m_defs[c].type == TFieldType::AutoInc && values[c].isNull()) {
            const QString col = TDatabase::quoteIdent(m_defs[c].name);
            values[c] = db.scalar(QStringLiteral("SELECT ifnull(max(%1), 0) + 1 FROM %2").arg(col, m_qualified)).toInt();
        }
    }
    if (!m_insert) {
        QStringList cols, marks;
        for (const auto& d : m_defs) {
            cols << TDatabase::quoteIdent(d.name);
            marks << QStringLiteral("?");
        }
        // Prepared once per open with every column in definition order, so binding by position c
        // matches m_defs.
        m_insert = prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_qualified, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    }
    for (int c = 0; c < m_defs.size(); ++c)
        m_insert->bindValue(c, toStorage(m_defs[c].type, values[c]));
    execOrThrow(*m_insert);
    // lastInsertId is the new rowid, the key that updates and deletes use. finish frees the
    // statement for its next use.
    const qint64 key = m_insert->lastInsertId().toLongLong();
    m_insert->finish();
    return key;
}

void TTable::updateRow(qint64 key, const QVector<QVariant>& values, const QVector<bool>& changed)
{
    rowidwrites::updateRow(m_qualified, m_defs, key, values, changed);
}

void TTable::deleteRow(qint64 key)
{
    rowidwrites::deleteRow(m_qualified, key);
}

} // namespace raz
