#pragma once

#include "data/field_type.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <optional>
#include <vector>

namespace raz {

// Reads the stored values of a table's rows by rowid, a block at a time,
// through one statement kept prepared: the on-demand fetch of tables and live
// queries, which open with the row keys only.
class TRowBlockReader {
public:
    static constexpr int Block = 64;

    // Forget the prepared statement (the table or its columns changed).
    void reset() { m_query.reset(); }

    // Fills the values of rows[from .. from + count) that are still empty, at
    // most one block. A row deleted meanwhile reads as empty values.
    template <class Row>
    void fill(const QString& qualifiedTable, const QList<TFieldDef>& defs, std::vector<Row>& rows, int from, int count)
    {
        const int end = std::min<int>(int(rows.size()), from + std::min(count, Block));
        QList<qint64> keys;
        for (int i = from; i < end; ++i)
            if (rows[size_t(i)].values.isEmpty())
                keys << rows[size_t(i)].key;
        if (keys.isEmpty())
            return;
        const QHash<qint64, QVector<QVariant>> got = read(qualifiedTable, defs, keys);
        for (int i = from; i < end; ++i) {
            auto& row = rows[size_t(i)];
            if (row.values.isEmpty()) {
                const auto it = got.find(row.key);
                row.values = it != got.end() ? *it : QVector<QVariant>(defs.size());
            }
        }
    }

private:
    QHash<qint64, QVector<QVariant>> read(const QString& qualifiedTable, const QList<TFieldDef>& defs,
                                          const QList<qint64>& keys);

    std::optional<QSqlQuery> m_query;
};

} // namespace raz
