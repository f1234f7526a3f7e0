/*
 * Builds and checks physical tables from dictionary field and index lists, using the shared
 * database. createTable and createdFrom both rely on columnsText, so a stored CREATE statement
 * equal to a freshly built one shows the table came from that description. structureDiffers is the
 * slower check that compares column by column. Index names are built from the table and index
 * names, and dropIndexes removes every index that has stored SQL.
 */
#include "data/table_builder.h"

#include "app/raz_error.h"

#include <QSqlQuery>
#include <algorithm>

namespace raz {

QString TTableBuilder::columnsText(const QList<TFieldDef>& fields)
{
    QStringList cols;
    for (const TFieldDef& f : fields)
        cols << TDatabase::quoteIdent(f.name) + QLatin1Char(' ') + declaredType(f.type, f.size);
    return cols.join(QStringLiteral(", "));
}

bool TTableBuilder::createdFrom(const QString& createSql, const QString& columnsText)
{
    // Example: for "CREATE TABLE x (A INTEGER)" with columns text "A INTEGER", open is 15 and the
    // size is 26 = 15 + 9 + 2, and the text between the parentheses matches.
    const qsizetype open = createSql.indexOf(QLatin1Char('('));
    return open > 0 && createSql.size() == open + columnsText.size() + 2 && createSql.endsWith(QLatin1Char(')'))
        && QStringView(createSql).mid(open + 1, columnsText.size()) == columnsText;
}

void TTableBuilder::createTable(const QString& schema, const QString& table, const QList<TFieldDef>& fields)
{
    // Every field is checked before any SQL runs, so a bad description creates no table.
    if (fields.isEmpty())
        throw RazError(QStringLiteral("No fields are described for %1").arg(table));
    for (const TFieldDef& f : fields) {
        if (f.type == TFieldType::Unknown)
            throw RazError(QStringLiteral("Field %1 has an unknown field type code").arg(f.name));
        if (f.name.trimmed().isEmpty())
            throw RazError(QStringLiteral("A field of %1 has no name").arg(table));
    }
    TDatabase::instance().exec(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(schema, TDatabase::quoteIdent(table), columnsText(fields)));
}

QString TTableBuilder::indexName(const QString& table, const TDictIndex& index)
{
    // Example: table Regt with a primary index gives Regt__PK, and its index ByDate gives
    // Regt_ByDate.
    return index.primary() ? table + QStringLiteral("__PK") : table + QLatin1Char('_') + index.name;
}

void TTableBuilder::createIndexes(const QString& schema, const QString& table, const QList<TDictIndex>& indexes,
                                  const QList<TFieldDef>& fields)
{
    auto& db = TDatabase::instance();
    for (const TDictIndex& index : indexes) {
        if (index.fields.isEmpty())
            throw RazError(QStringLiteral("Index %1 lists no fields").arg(index.name));
        QStringList cols;
        for (const QString& name : index.fields) {
            // Index fields are matched to described fields case-insensitively and written with the
            // described spelling.
            const auto it = std::find_if(fields.begin(), fields.end(), [&](const TFieldDef& f) {
                return f.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (it == fields.end())
                throw RazError(QStringLiteral("Index %1 names the unknown field %2").arg(index.name, name));
            QString col = TDatabase::quoteIdent(it->name);
            if (index.caseInsensitive())
                col += QStringLiteral(" COLLATE NOCASE");
            if (index.descending())
                col += QStringLiteral(" DESC");
            cols << col;
        }
        db.exec(QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
                    .arg(index.unique() ? QStringLiteral("UNIQUE ") : QString(), schema,
                         TDatabase::quoteIdent(indexName(table, index)), TDatabase::quoteIdent(table),
                         cols.join(QStringLiteral(", "))));
    }
}

void TTableBuilder::dropIndexes(const QString& schema, const QString& table)
{
    auto& db = TDatabase::instance();
    QStringList names;
    // Names are collected and the query finished before any index is dropped, so no read stays
    // open while the drops run. The condition sql IS NOT NULL skips the indexes SQLite made for
    // constraints.
    QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL")
                              .arg(schema),
                          {table});
    while (q.next())
        names << q.value(0).toString();
    q.finish();
    for (const QString& name : names)
        db.exec(QStringLiteral("DROP INDEX %1.%2").arg(schema, TDatabase::quoteIdent(name)));
}

bool TTableBuilder::structureDiffers(const QList<TDatabase::Column>& columns, const QList<TFieldDef>& described)
{
    // More described fields than columns means some field is missing, with no need to look
    // further. Sizes count only for String fields.
    if (described.size() > columns.size())
        return true;
    for (const TFieldDef& want : described) {
        const auto it = std::find_if(columns.begin(), columns.end(), [&](const TDatabase::Column& c) {
            return c.name.compare(want.name, Qt::CaseInsensitive) == 0;
        });
        if (it == columns.end() || it->def.type != want.type)
            return true;
        if (want.type == TFieldType::String && it->def.size != want.size)
            return true;
    }
    return false;
}

} // namespace raz
