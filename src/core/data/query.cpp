/*
 * Runs a TQuery's statement. setSql stores the text and collects its ":name" parameters. boundSql
 * translates the statement for SQLite and replaces each parameter with "?" plus its value, and
 * openCursor then runs it. A statement that selects only "*" from one table opens with rowids
 * alone, and fetchRows fills their values block by block through m_reader. A live statement with
 * calculated columns gets a leading rowid column and is read whole. Any other statement is read
 * whole with serial keys. Inserts, updates and deletes are written against m_updateTable.
 */
#include "data/query.h"

#include "app/raz_error.h"
#include "data/database.h"
#include "data/rowid_writes.h"
#include "data/sql_translator.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace raz {

TQuery::TQuery(QObject* parent) : TDataSet(parent) {}

TQuery::TQuery(const QString& databaseName, const QString& sql, QObject* parent)
    : TDataSet(parent), m_databaseName(databaseName)
{
    setSql(sql);
}

void TQuery::setSql(const QString& sql)
{
    // Changing the text closes an open dataset, so its rows never outlive the statement that
    // produced them.
    if (active())
        close();
    m_sql = sql;
    parseParams();
}

void TQuery::parseParams()
{
    m_paramNames.clear();
    // ":name" outside string literals; "::" and ":TOKEN:" path tokens are not parameters.
    bool inSingle = false, inDouble = false;
    for (int i = 0; i < m_sql.size(); ++i) {
        const QChar c = m_sql[i];
        // The quote flags keep a colon inside string literals or quoted identifiers from starting
        // a parameter.
        if (c == QLatin1Char('\'') && !inDouble)
            inSingle = !inSingle;
        else if (c == QLatin1Char('"') && !inSingle)
            inDouble = !inDouble;
        else if (c == QLatin1Char(':') && !inSingle && !inDouble && i + 1 < m_sql.size()
                 && (m_sql[i + 1].isLetter() || m_sql[i + 1] == QLatin1Char('_')) && (i == 0 || m_sql[i - 1] != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < m_sql.size() && (m_sql[j].isLetterOrNumber() || m_sql[j] == QLatin1Char('_')))
                ++j;
            // For ":WORK:orders" the scan jumps to the closing colon and continues after it, so
            // WORK is not listed as a parameter.
            if (j < m_sql.size() && m_sql[j] == QLatin1Char(':')) { // a path token
                i = j;
                continue;
            }
            const QString name = m_sql.mid(i + 1, j - i - 1);
            // Duplicates are checked without regard to case, matching setParam's lower-case keys,
            // so ":Id" and ":ID" are listed once.
            if (!m_paramNames.contains(name, Qt::CaseInsensitive))
                m_paramNames << name;
            i = j - 1;
        }
    }
}

void TQuery::setParam(const QString& name, const QVariant& value)
{
    // The key is stored in lower case, so any spelling of the name in the statement binds to it.
    m_params.insert(name.toLower(), value);
}

QString TQuery::translatedSql() const
{
    // Without a database name, no schema is passed to the translator.
    const QString schema = m_databaseName.isEmpty() ? QString() : TDatabase::instance().schema(m_databaseName);
    return TSqlTranslator::standard().translate(m_sql, schema);
}

QString TQuery::boundSql(QVariantList& values) const
{
    // Replace each ":name" by "?" in order, collecting the values.
    QString sql = translatedSql();
    QString out;
    bool inSingle = false, inDouble = false;
    // This pass runs on the translated text and has none of parseParams' "::" or path-token
    // exceptions. Each occurrence, repeats included, appends its own value, and an unset parameter
    // binds a null QVariant.
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') && !inDouble)
            inSingle = !inSingle;
        else if (c == QLatin1Char('"') && !inSingle)
            inDouble = !inDouble;
        if (c == QLatin1Char(':') && !inSingle && !inDouble && i + 1 < sql.size()
            && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toLower();
            values << m_params.value(name);
            out += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

void TQuery::openCursor(QList<TFieldDef>& defs, std::vector<Row>& rows)
{
    auto& db = TDatabase::instance();
    QVariantList values;
    QString sql = boundSql(values);

    m_updateTable = liveTableOf(sql);
    m_reader.reset();
    m_onDemand = false;
    static const QRegularExpression starOnly(QStringLiteral(R"(^\s*select\s+\*\s+from\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only a statement with nothing between "*" and "from" qualifies; "select *, a + 1 as b from
    // T" takes the whole-read path below.
    if (!m_updateTable.isEmpty() && starOnly.match(sql).hasMatch()) {
        // Every column comes from the table: open with the row keys and read
        // the values as the cursor reaches them, as a table does.
        m_onDemand = true;
        m_defs.clear();
        // Field definitions come from the table's declared columns, not from a result record.
        for (const auto& c : TDatabase::instance().columns(schemaOf(m_updateTable), bareName(m_updateTable)))
            m_defs << c.def;
        defs = m_defs;
        static const QRegularExpression head(QStringLiteral("^\\s*select\\s+\\*"), QRegularExpression::CaseInsensitiveOption);
        // For example, "select * from T where x = ? order by a" runs as "SELECT rowid from T where
        // x = ? order by a", which keeps the filter and order but fetches only keys. Values stay
        // empty until fetchRows fills them.
        QSqlQuery keys = TDatabase::instance().exec(sql.replace(head, QStringLiteral("SELECT rowid")), values);
        while (keys.next())
            rows.push_back(Row{keys.value(0).toLongLong(), {}});
        return;
    }
    // A live statement with calculated columns is read whole, with "__rowid" prepended so that
    // each row keeps its rowid as its key.
    if (!m_updateTable.isEmpty())
        sql = withRowId(sql);

    QSqlQuery q = db.exec(sql, values);
    const QSqlRecord rec = q.record();
    // first skips the prepended rowid column when there is one.
    const int first = m_updateTable.isEmpty() ? 0 : 1;

    // Column kinds: a live query takes them from its table's declarations.
    const QHash<QString, TFieldDef> declared = declaredColumns(m_updateTable);
    m_defs.clear();
    QVector<bool> isDeclared;
    for (int c = first; c < rec.count(); ++c) {
        TFieldDef d;
        d.name = rec.fieldName(c);
        // Declared columns are matched by lower-case name, so a result column "Name" takes the
        // declaration of "name".
        const auto it = declared.find(d.name.toLower());
        isDeclared << (it != declared.end());
        if (it != declared.end()) {
            d = *it;
        } else {
            // Columns with no declaration take their kind from the driver's value type; everything
            // else becomes String.
            switch (rec.field(c).metaType().id()) {
            case QMetaType::Int:
            case QMetaType::LongLong: d.type = TFieldType::Integer; break;
            case QMetaType::Double: d.type = TFieldType::Float; break;
            case QMetaType::QByteArray: d.type = TFieldType::Blob; break;
            default: d.type = TFieldType::String; break;
            }
        }
        m_defs << d;
    }
    defs = m_defs;
    qint64 serial = 0;
    while (q.next()) {
        Row row;
        // A result without rowids gets keys 1, 2, 3 in read order.
        row.key = first ? q.value(0).toLongLong() : ++serial;
        row.values.resize(m_defs.size());
        // Declared columns are read back into their kind; computed columns
        // keep what SQLite returned.
        for (int c = 0; c < m_defs.size(); ++c) {
            const QVariant v = q.value(c + first);
            row.values[c] = isDeclared[c] ? fromStorage(m_defs[c].type, v) : v;
        }
        rows.push_back(std::move(row));
    }
}

QString TQuery::liveTableOf(const QString& sql)
{
    // select * [, calculated columns] from <one table> [where ...] [order by ...] is live.
    static const QRegularExpression live(
        QStringLiteral(R"(^\s*select\s+\*(?:\s*,(?:(?!\bfrom\b).)+?)?\s+from\s+((?:\w+\.)?"(?:[^"]|"")+"|\w+)(\s+(where|order)\b.*|\s*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // A compound select ("... union ...") reads several tables and is never live.
    static const QRegularExpression compound(QStringLiteral(R"(\b(union|intersect|except)\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = live.match(sql);
    // For example, "select * from a where x in (select y from b union select z from c)" fits the
    // live pattern but is rejected by the compound check.
    return m.hasMatch() && !compound.match(sql).hasMatch() ? m.captured(1) : QString();
}

QString TQuery::schemaOf(const QString& liveTable)
{
    // For example, aux."My""T" yields schema "aux" and bare name My"T; an unqualified name is
    // given "main".
    return liveTable.contains(QLatin1Char('.')) ? liveTable.section(QLatin1Char('.'), 0, 0) : QStringLiteral("main");
}

QString TQuery::bareName(const QString& liveTable)
{
    // section(…, 1) keeps everything after the first dot, and a quoted name has its quotes removed
    // and doubled quotes undone.
    QString table = liveTable.contains(QLatin1Char('.')) ? liveTable.section(QLatin1Char('.'), 1) : liveTable;
    if (table.startsWith(QLatin1Char('"')))
        table = table.mid(1, table.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return table;
}

QHash<QString, TFieldDef> TQuery::declaredColumns(const QString& liveTable)
{
    QHash<QString, TFieldDef> declared;
    if (liveTable.isEmpty())
        return declared;
    for (const auto& c : TDatabase::instance().columns(schemaOf(liveTable), bareName(liveTable)))
        declared.insert(c.name.toLower(), c.def);
    return declared;
}

void TQuery::fetchRows(std::vector<Row>& rows, int from, int count)
{
    // Only on-demand queries have empty rows to fill; the others were read in full by openCursor.
    if (m_onDemand)
        m_reader.fill(m_updateTable, m_defs, rows, from, count);
}

void TQuery::closeCursor()
{
    m_reader.reset();
}

QString TQuery::withRowId(const QString& sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*select\\s+\\*"), QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    // Only the leading "select *" is replaced, and the rowid comes first, which openCursor relies
    // on when it sets first to 1.
    out.replace(head, QStringLiteral("SELECT rowid AS \"__rowid\", *"));
    return out;
}

int TQuery::execSql()
{
    QVariantList values;
    const QString sql = boundSql(values);
    QSqlQuery q = TDatabase::instance().exec(sql, values);
    return q.numRowsAffected();
}

qint64 TQuery::insertRow(QVector<QVariant>& values)
{
    QStringList cols, marks;
    QVariantList params;
    for (int c = 0; c < m_defs.size(); ++c) {
        // An AutoInc column left null gets one more than the table's current maximum, or 1 on an
        // empty table; for example, a maximum of 41 gives 42. The number is written back into
        // values, so the caller sees it.
        if (m_defs[c].type == TFieldType::AutoInc && values[c].isNull())
            values[c] = TDatabase::instance()
                            .scalar(QStringLiteral("SELECT ifnull(max(%1), 0) + 1 FROM %2").arg(TDatabase::quoteIdent(m_defs[c].name), m_updateTable))
                            .toInt();
        cols << TDatabase::quoteIdent(m_defs[c].name);
        marks << QStringLiteral("?");
        params << toStorage(m_defs[c].type, values[c]);
    }
    QSqlQuery q = TDatabase::instance().exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_updateTable, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), params);
    // The result is the new row's rowid from SQLite, which becomes its key.
    return q.lastInsertId().toLongLong();
}

void TQuery::updateRow(qint64 key, const QVector<QVariant>& values, const QVector<bool>& changed)
{
    // Updates and deletes are addressed by rowid through the shared rowidwrites helpers.
    rowidwrites::updateRow(m_updateTable, m_defs, key, values, changed);
}

void TQuery::deleteRow(qint64 key)
{
    rowidwrites::deleteRow(m_updateTable, key);
}

} // namespace raz
