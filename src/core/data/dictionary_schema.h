#pragma once

#include "data/field_type.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

// One field row of ddFields: a column of a described table.
struct TDictField {
    QString fieldIdea;
    QString dbFieldName;
    int typeCode = 1; // DbFieldType; see isValidFieldTypeCode()
    TFieldType type = TFieldType::String;
    int size = 0;
    int order = 0;
    QString variants;
    bool encrypted = false;
    TFieldDef def() const { return {dbFieldName, type, size}; }
};

// One index row of ddFields ("Field Idea" starting with "_").
struct TDictIndex {
    QString name;       // DbFieldName
    QStringList fields; // Description split at ';'
    QString options;    // DbFieldType: P primary, U unique, D descending, C case-insensitive, E expression
    bool primary() const { return options.contains(QLatin1Char('P'), Qt::CaseInsensitive); }
    bool unique() const { return primary() || options.contains(QLatin1Char('U'), Qt::CaseInsensitive); }
    bool descending() const { return options.contains(QLatin1Char('D'), Qt::CaseInsensitive); }
    bool caseInsensitive() const { return options.contains(QLatin1Char('C'), Qt::CaseInsensitive); }
};

// One row of ddTables: a table the system owns.
struct TDictTable {
    QString tableName; // selects the ddFields rows
    QString tableIdea; // the table's file name, e.g. "Regt.db"
    QString alias;     // TBLS, DATA, COMPANY, BASE
    QString variants;  // DBRecordVariants
    // "Regt.db" -> "Regt": the SQLite table, and the base name of its seed,
    // update and MigrationSQL.txt entries.
    QString physicalName() const;
};

// The schema dictionary held in memory: the rows of ddTables and ddFields of
// the tables folder, read once per check. Also the fixed structure of the two
// dictionary tables themselves.
class TDictionarySchema {
public:
    // Reads ddTables and ddFields from the given schema (the tables folder).
    void load(const QString& schema);

    const QList<TDictTable>& tables() const { return m_tables; }
    // The field list of a table: rows of its TableName whose variants are empty
    // or contain the table's variant letters, by DbOrder then DbFieldName.
    QList<TDictField> fields(const TDictTable& table) const;
    QList<TDictIndex> indexes(const TDictTable& table) const;
    // The Encryption flag of the first ddFields row with that DbFieldName.
    bool isEncrypted(const QString& dbFieldName) const;

    // The fixed structures of ddTables and ddFields.
    static QList<TFieldDef> ddTablesFields();
    static QList<TFieldDef> ddFieldsFields();
    static TDictIndex ddFieldsPrimary();

private:
    struct Row {
        QString tableName;
        QString fieldIdea;
        TDictField field;
        TDictIndex index;
        bool isIndex = false;
    };
    static bool variantMatches(const QString& rowVariants, const QString& tableVariants);
    QList<Row> rowsOf(const TDictTable& table) const;
    QList<Row> sortedRows(const TDictTable& table, bool indexRows) const;

    struct Layout {
        QList<TDictField> fields;
        QList<TDictIndex> indexes;
    };
    // The field and index lists of a TableName and variants, built on first use.
    const Layout& layout(const TDictTable& table) const;

    QList<TDictTable> m_tables;
    mutable QHash<QString, Layout> m_layouts;
    QHash<QString, QList<Row>> m_rows; // by lower-case TableName, in primary index order
    QHash<QString, bool> m_encrypted;  // by lower-case DbFieldName
};

} // namespace raz
