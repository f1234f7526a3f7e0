/*
 * Builds rowid-keyed UPDATE and DELETE statements for one table and runs them on the process's
 * TDatabase instance.
 */
#include "data/rowid_writes.h"

#include "data/database.h"

#include <QStringList>

namespace raz::rowidwrites {

void updateRow(const QString& table, const QList<TFieldDef>& defs, qint64 key, const QVector<QVariant>& values,
               const QVector<bool>& changed)
{
    QStringList sets;
    QVariantList params;
    for (int c = 0; c < defs.size(); ++c) {
        // A changed vector shorter than defs reads as false for the columns it lacks, so those
        // columns stay untouched.
        if (!changed.value(c))
            continue;
        sets << TDatabase::quoteIdent(defs[c].name) + QStringLiteral(" = ?");
        params << toStorage(defs[c].type, values[c]);
    }
    // With no changed column no statement runs at all, since an UPDATE with an empty SET list
    // would not parse.
    if (sets.isEmpty())
        return;
    params << key;
    TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))), params);
}

void deleteRow(const QString& table, qint64 key)
{
    TDatabase::instance().exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {key});
}

} // namespace raz::rowidwrites
