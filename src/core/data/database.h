#pragma once

#include "data/field_type.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace raz {

// The process's one SQLite connection. Every folder that holds tables (the
// tables folder, the common data folder, the active company's folder and the
// base company folder) has one database file, attached under a fixed schema
// name, so statements can join across folders. Other folders (the dictionary
// checks every company folder) are attached on demand under generated names.
class TDatabase {
public:
    // Database names used by datasets and definition files.
    static constexpr const char* dbTbls = "dbTbls";
    static constexpr const char* dbData = "dbData";
    static constexpr const char* dbCompany = "dbCompany";
    static constexpr const char* dbBase = "dbBase";
    // The file that holds a folder's tables.
    static constexpr const char* FileName = "raz.sqlite";

    struct Column {
        QString name;
        QString declared;
        TFieldDef def;
    };

    static TDatabase& instance();
    // Closes the connection and forgets every binding (tests, shutdown).
    static void shutdown();

    // Binds a database name (dbTbls, dbData, dbCompany, dbBase; also the
    // dictionary aliases TBLS, DATA, COMPANY, BASE, COMMONTBLS) to a folder.
    // Rebinding closes the old file and attaches the new one.
    void bind(const QString& databaseName, const QString& folder);
    bool isBound(const QString& databaseName) const;
    QString folder(const QString& databaseName) const;
    // Schema name of a database name; empty when unknown or unbound.
    QString schema(const QString& databaseName) const;
    // Schema of the folder's file, attaching it when no binding has it.
    QString schemaForFolder(const QString& folder);
    // Detaches an on-demand schema (bound schemas stay).
    void release(const QString& schema);

    QSqlDatabase& connection() { return m_db; }

    // Runs a statement with bound values; raises RazError with the driver's text.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // Runs a statement that returns no rows through a statement kept prepared
    // (transaction control and other statements repeated many times).
    void execCached(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    bool tableExists(const QString& schema, const QString& table);
    QList<Column> columns(const QString& schema, const QString& table);
    QStringList tables(const QString& schema);
    // Drops the table if present; renames within one schema.
    void dropTable(const QString& schema, const QString& table);
    void renameTable(const QString& schema, const QString& from, const QString& to);

    static QString quoteIdent(const QString& name);
    static QString normalizeFolder(const QString& folder);

private:
    TDatabase();
    ~TDatabase();
    void reattachAll();
    void attach(const QString& schema, const QString& folder);
    void detach(const QString& schema);

    struct Binding {
        QString schema;
        QString folder;
    };
    QSqlDatabase m_db;
    QString m_connectionName;
    QList<Binding> m_bound;    // fixed schemas, in search order
    QList<Binding> m_onDemand; // folders attached for a while
    QHash<QString, QSqlQuery> m_cached;
    int m_nextSchema = 1;
};

} // namespace raz
