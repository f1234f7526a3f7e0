#pragma once

#include "data/dataset.h"
#include "data/row_block_reader.h"

#include <QHash>
#include <QMap>

namespace raz {

// A dataset over a statement (TQuery). The statement text may use the
// Paradox-style table names and path tokens; parameters are ":name" and are
// always bound. A query whose statement selects "*" from one table is live:
// its rows can be edited, appended and deleted like a table's.
class TQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TQuery(QObject* parent = nullptr);
    TQuery(const QString& databaseName, const QString& sql, QObject* parent = nullptr);

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name) { m_databaseName = name; }
    QString sql() const { return m_sql; }
    void setSql(const QString& sql);
    // Statement lines joined by line breaks (Delphi's SQL.Text).
    void setSqlLines(const QStringList& lines) { setSql(lines.join(QLatin1Char('\n'))); }

    // Parameters found in the statement, in order of first appearance.
    QStringList paramNames() const { return m_paramNames; }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_params.value(name.toLower()); }

    // Runs a statement that returns no rows; returns the number of rows affected.
    int execSql();

    // The translated SQLite statement (for diagnostics).
    QString translatedSql() const;
    // Set when the statement is live (select * from one table).
    QString updateTable() const { return m_updateTable; }

    // The table of a translated statement that selects * from one table (as
    // written in the statement, schema-qualified or not); empty otherwise.
    static QString liveTableOf(const QString& translatedSql);
    // Declared kinds of a live table's columns, by lower-case name.
    static QHash<QString, TFieldDef> declaredColumns(const QString& liveTable);
    // A live statement that also returns each row's rowid as "__rowid" (first column).
    static QString withRowId(const QString& translatedSql);

protected:
    void openCursor(QList<TFieldDef>& defs, std::vector<Row>& rows) override;
    void closeCursor() override;
    void fetchRows(std::vector<Row>& rows, int from, int count) override;
    bool supportsModify() const override { return !m_updateTable.isEmpty(); }
    qint64 insertRow(QVector<QVariant>& values) override;
    void updateRow(qint64 key, const QVector<QVariant>& values, const QVector<bool>& changed) override;
    void deleteRow(qint64 key) override;

private:
    void parseParams();
    static QString schemaOf(const QString& liveTable);
    static QString bareName(const QString& liveTable);
    QString boundSql(QVariantList& values) const;

    QString m_databaseName;
    QString m_sql;
    QStringList m_paramNames;
    QMap<QString, QVariant> m_params; // keys lower-case
    QString m_updateTable;            // schema-qualified
    QList<TFieldDef> m_defs;
    bool m_onDemand = false; // rows opened with their keys only (select * from one table)
    TRowBlockReader m_reader;
};

} // namespace raz
