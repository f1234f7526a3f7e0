/*
 * Single-value and list queries against the lookup and PlateTypes tables of the tables database,
 * each run through TDatabase with the group and texts bound as parameters. A missing row yields an
 * empty string or false, because the scalar result is converted to text.
 */
#include "maintenance/lookup_codes.h"

#include "data/database.h"

#include <QSqlQuery>

namespace raz {

namespace {

// Builds the schema-qualified, quoted name of a table in the tables database.
QString tblsTable(const char* table)
{
    auto& db = TDatabase::instance();
    return db.schema(QString::fromLatin1(TDatabase::dbTbls)) + QLatin1Char('.') + TDatabase::quoteIdent(QString::fromLatin1(table));
}

} // namespace

QString LookupCodes::description(const QString& group, const QString& code)
{
    return TDatabase::instance()
        .scalar(QStringLiteral("SELECT Description FROM %1 WHERE TableName = ? AND trim(Code) = ?").arg(tblsTable("lookup")),
                {group, code.trimmed()})
        .toString();
}

QString LookupCodes::code(const QString& group, const QString& description)
{
    // Blank text returns empty without a query; when several descriptions match, the row with the
    // lowest SortOrder wins.
    if (description.trimmed().isEmpty())
        return {};
    return TDatabase::instance()
        .scalar(QStringLiteral("SELECT Code FROM %1 WHERE TableName = ? AND upper(Description) = upper(?)"
                               " ORDER BY SortOrder LIMIT 1")
                    .arg(tblsTable("lookup")),
                {group, description.trimmed()})
        .toString();
}

QList<QPair<QString, QString>> LookupCodes::translations(const QString& group)
{
    QList<QPair<QString, QString>> rows;
    QSqlQuery q = TDatabase::instance().exec(
        QStringLiteral("SELECT Flag1, Description FROM %1 WHERE TableName = ? ORDER BY SortOrder, Code").arg(tblsTable("lookup")),
        {group});
    // Flag1 is trimmed and Description kept as stored; rows come sorted by SortOrder, then Code.
    while (q.next())
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString()});
    return rows;
}

QString LookupCodes::flag(const QString& group, const QString& code, int number)
{
    // Only 1 to 3 are accepted, and this check is what limits the column name built from the
    // number to Flag1, Flag2 or Flag3.
    if (number < 1 || number > 3)
        return {};
    return TDatabase::instance()
        .scalar(QStringLiteral("SELECT Flag%1 FROM %2 WHERE TableName = ? AND trim(Code) = ?").arg(number).arg(tblsTable("lookup")),
                {group, code.trimmed()})
        .toString();
}

QString LookupCodes::plateTypeByDescription(const QString& description)
{
    if (description.trimmed().isEmpty())
        return {};
    return TDatabase::instance()
        .scalar(QStringLiteral("SELECT UID FROM %1 WHERE upper(Description) = upper(?) LIMIT 1").arg(tblsTable("PlateTypes")),
                {description.trimmed()})
        .toString();
}

bool LookupCodes::plateTypeNeedsConsent(const QString& uid)
{
    if (uid.trimmed().isEmpty())
        return false;
    // The value is upper-cased in SQL and trimmed here, so " true" and "True" both count as
    // consent needed.
    return TDatabase::instance()
               .scalar(QStringLiteral("SELECT upper(ConsentInd) FROM %1 WHERE UID = ?").arg(tblsTable("PlateTypes")), {uid.trimmed()})
               .toString()
               .trimmed()
        == QLatin1String("TRUE");
}

} // namespace raz
