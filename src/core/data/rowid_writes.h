#pragma once

#include "data/field_type.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace raz {

// The writes of a dataset over one SQLite table (its schema-qualified name)
// whose rows are keyed by rowid.
namespace rowidwrites {

// Sets the changed columns of the row; nothing when none changed.
void updateRow(const QString& table, const QList<TFieldDef>& defs, qint64 key, const QVector<QVariant>& values,
               const QVector<bool>& changed);
void deleteRow(const QString& table, qint64 key);

} // namespace rowidwrites

} // namespace raz
