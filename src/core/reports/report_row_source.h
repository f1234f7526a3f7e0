#pragma once

#include <QHash>
#include <QSharedPointer>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace raz {

// The values of one row, read by column name without regard to case.
class TReportRow {
public:
    TReportRow() = default;
    TReportRow(QSharedPointer<const QHash<QString, int>> index, QVector<QVariant> values)
        : m_index(std::move(index)), m_values(std::move(values))
    {
    }
    bool isNull() const { return !m_index; }
    bool has(const QString& column) const { return m_index && m_index->contains(column.toLower()); }
    QVariant value(const QString& column) const
    {
        if (!m_index)
            return {};
        const auto it = m_index->constFind(column.toLower());
        return it == m_index->constEnd() ? QVariant() : m_values.value(*it);
    }
    QString text(const QString& column) const { return value(column).toString(); }

private:
    QSharedPointer<const QHash<QString, int>> m_index;
    QVector<QVariant> m_values;
};

// Where a report's rows come from: read forward once, one row at a time, so a
// report over any number of rows holds only the row it is drawing.
class ReportRowSource {
public:
    virtual ~ReportRowSource() = default;
    // The next row, or a null row after the last.
    virtual TReportRow next() = 0;
};

// Rows of a statement that has been executed forward-only.
class SqlRowSource : public ReportRowSource {
public:
    explicit SqlRowSource(QSqlQuery query);
    TReportRow next() override;

private:
    QSqlQuery m_query;
    QSharedPointer<QHash<QString, int>> m_index;
    int m_columns = 0;
};

// Rows given as name/value maps (a document's one record, the fee lines).
class ListRowSource : public ReportRowSource {
public:
    explicit ListRowSource(QList<QVariantMap> rows) : m_rows(std::move(rows)) {}
    TReportRow next() override;

private:
    QList<QVariantMap> m_rows;
    int m_at = 0;
};

// Turns one name/value map into a row (company fields, report parameters).
TReportRow rowFromMap(const QVariantMap& values);

} // namespace raz
