#pragma once

#include "data/dataset.h"
#include "data/row_block_reader.h"

#include <QSqlQuery>
#include <optional>

namespace raz {

// A dataset over one table of one database (TableName "Regt.db" in
// DatabaseName "dbCompany"). Opening reads the row keys in index order; row
// values are fetched in blocks as the cursor reaches them, so opening a large
// table is quick.
class TTable : public TDataSet {
    Q_OBJECT
public:
    explicit TTable(QObject* parent = nullptr);
    TTable(const QString& databaseName, const QString& tableName, QObject* parent = nullptr);
    ~TTable() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);
    QString tableName() const { return m_tableName; }
    void setTableName(const QString& name);
    // Field names separated by ';' giving the order; empty = the primary index, else storage order.
    void setIndexFieldNames(const QString& names);
    QString indexFieldNames() const { return m_indexFieldNames; }
    // A row condition in SQL over the table's columns, with bound values.
    void setFilterSql(const QString& condition, const QVariantList& params = {});

    // Schema-qualified name of the table, e.g. company."Regt".
    QString qualifiedName() const;
    bool exists() const;

protected:
    void openCursor(QList<TFieldDef>& defs, std::vector<Row>& rows) override;
    void closeCursor() override;
    void fetchRows(std::vector<Row>& rows, int from, int count) override;
    bool supportsModify() const override { return true; }
    qint64 insertRow(QVector<QVariant>& values) override;
    void updateRow(qint64 key, const QVector<QVariant>& values, const QVector<bool>& changed) override;
    void deleteRow(qint64 key) override;

private:
    QString orderClause() const;
    void requireClosed(const char* what) const;

    QString m_databaseName;
    QString m_tableName;
    QString m_indexFieldNames;
    QString m_filterSql;
    QVariantList m_filterParams;
    QList<TFieldDef> m_defs;
    QString m_qualified;
    std::optional<QSqlQuery> m_insert;
    TRowBlockReader m_reader;
};

} // namespace raz
