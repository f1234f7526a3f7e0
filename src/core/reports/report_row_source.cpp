/*
 * Builds rows that look values up through a lowercased name-to-column index. A SQL source builds
 * one index from the query's record and shares it with every row it returns, while each map
 * becomes a row with an index of its own. Both sources signal the end by returning a null row.
 */
#include "reports/report_row_source.h"

#include <QSqlRecord>

namespace raz {

SqlRowSource::SqlRowSource(QSqlQuery query) : m_query(std::move(query))
{
    const QSqlRecord rec = m_query.record();
    m_columns = rec.count();
    m_index.reset(new QHash<QString, int>);
    // A name that repeats (R.Id and C.Id) keeps its first column.
    for (int i = 0; i < m_columns; ++i) {
        const QString name = rec.fieldName(i).toLower();
        if (!m_index->contains(name))
            m_index->insert(name, i);
    }
}

TReportRow SqlRowSource::next()
{
    // A query that is not active gives no rows at all.
    if (!m_query.isActive() || !m_query.next())
        return {};
    QVector<QVariant> values(m_columns);
    for (int i = 0; i < m_columns; ++i)
        values[i] = m_query.value(i);
    return TReportRow(m_index, std::move(values));
}

TReportRow rowFromMap(const QVariantMap& values)
{
    QSharedPointer<QHash<QString, int>> index(new QHash<QString, int>);
    QVector<QVariant> v;
    v.reserve(values.size());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        index->insert(it.key().toLower(), int(v.size()));
        v.append(it.value());
    }
    return TReportRow(index, std::move(v));
}

TReportRow ListRowSource::next()
{
    if (m_at >= m_rows.size())
        return {};
    // Once past the end, every later call returns a null row.
    return rowFromMap(m_rows.at(m_at++));
}

} // namespace raz
