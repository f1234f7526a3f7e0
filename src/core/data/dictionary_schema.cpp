/*
 * Reads the ddTables and ddFields rows of one attached schema into memory and answers per-table
 * questions from them. load() keeps each ddTables row that has a Table Idea, and groups the
 * ddFields rows by lower-case TableName, splitting them into field rows and index rows by a
 * leading underscore in Field Idea. fields() and indexes() filter a table's rows by variant
 * letters and sort them by DbOrder, then DbFieldName. They cache the result per TableName and
 * variants until the next load(). The static definitions give the fixed structure of the two
 * dictionary tables themselves.
 */
#include "data/dictionary_schema.h"

#include "data/database.h"
#include "data/sql_translator.h"

#include <QSqlQuery>
#include <algorithm>

namespace raz {

QString TDictTable::physicalName() const
{
    return TSqlTranslator::tableNameOf(tableIdea);
}

QList<TFieldDef> TDictionarySchema::ddTablesFields()
{
    // Each entry is name, type and size; only the String columns carry a length, while Memo and
    // Integer columns carry 0.
    return {
        {QStringLiteral("TableName"), TFieldType::String, 40},
        {QStringLiteral("Table Idea"), TFieldType::String, 80},
        {QStringLiteral("Alias"), TFieldType::String, 10},
        {QStringLiteral("DBRecordVariants"), TFieldType::String, 10},
        {QStringLiteral("File Name"), TFieldType::String, 40},
        {QStringLiteral("MigrationSQL"), TFieldType::Memo, 0},
    };
}

QList<TFieldDef> TDictionarySchema::ddFieldsFields()
{
    return {
        {QStringLiteral("TableName"), TFieldType::String, 20},
        {QStringLiteral("Field Idea"), TFieldType::String, 40},
        {QStringLiteral("Description"), TFieldType::String, 200},
        {QStringLiteral("Hint"), TFieldType::String, 160},
        {QStringLiteral("DbOrder"), TFieldType::Integer, 0},
        {QStringLiteral("DbFieldName"), TFieldType::String, 25},
        {QStringLiteral("DbFieldType"), TFieldType::String, 10},
        {QStringLiteral("DbFieldLen"), TFieldType::Integer, 0},
        {QStringLiteral("DbRecordVariants"), TFieldType::String, 10},
        {QStringLiteral("ParseSNum"), TFieldType::Integer, 0},
        {QStringLiteral("ParseFNum"), TFieldType::Integer, 0},
        {QStringLiteral("ParseFName"), TFieldType::String, 20},
        {QStringLiteral("ParseFtype"), TFieldType::String, 1},
        {QStringLiteral("Encryption"), TFieldType::String, 1},
    };
}

TDictIndex TDictionarySchema::ddFieldsPrimary()
{
    // The primary index is on TableName plus Field Idea with option P, so both primary() and
    // unique() hold for it; load() reads ddFields in this same key order.
    return {QStringLiteral("Primary"), {QStringLiteral("TableName"), QStringLiteral("Field Idea")}, QStringLiteral("P")};
}

void TDictionarySchema::load(const QString& schema)
{
    auto& db = TDatabase::instance();
    // m_layouts must be cleared along with the rows, because cached layouts were built from the
    // previous rows and would otherwise outlive them.
    m_tables.clear();
    m_rows.clear();
    m_layouts.clear();
    m_encrypted.clear();

    // The schema is pasted into the SQL as it stands, so it must be an attached schema name. ORDER
    // BY rowid keeps the file order of ddTables, which is the order the module checks tables in.
    QSqlQuery t = db.exec(QStringLiteral("SELECT TableName, \"Table Idea\", Alias, DBRecordVariants FROM %1.ddTables ORDER BY rowid").arg(schema));
    while (t.next()) {
        TDictTable table;
        table.tableName = t.value(0).toString().trimmed();
        table.tableIdea = t.value(1).toString().trimmed();
        table.alias = t.value(2).toString().trimmed();
        table.variants = t.value(3).toString().trimmed();
        // Rows with an empty Table Idea are dropped, since they name no physical table.
        if (!table.tableIdea.isEmpty())
            m_tables << table;
    }

    QSqlQuery f = db.exec(QStringLiteral(
        "SELECT TableName, \"Field Idea\", Description, DbOrder, DbFieldName, DbFieldType, DbFieldLen, "
        "DbRecordVariants, Encryption FROM %1.ddFields ORDER BY TableName, \"Field Idea\"").arg(schema));
    while (f.next()) {
        Row row;
        row.tableName = f.value(0).toString().trimmed();
        row.fieldIdea = f.value(1).toString().trimmed();
        const QString name = f.value(4).toString().trimmed();
        const QString typeText = f.value(5).toString().trimmed();
        const QString variants = f.value(7).toString().trimmed();
        // Only "Y" or "y", after trimming, counts as encrypted; any other value, including an
        // empty one, gives false.
        const bool encrypted = f.value(8).toString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
        // A Field Idea starting with '_' marks an index row. DbFieldName is the index name and
        // Description lists its fields separated by ';', with blank pieces skipped, so "Code;
        // Name;" gives Code and Name. DbFieldType holds option letters rather than a type code.
        if (row.fieldIdea.startsWith(QLatin1Char('_'))) {
            row.isIndex = true;
            row.index.name = name;
            for (const QString& n : f.value(2).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!n.trimmed().isEmpty())
                    row.index.fields << n.trimmed();
            row.index.options = typeText;
            // Variants and order are copied into field so that rowsOf() and sortedRows() can
            // filter and sort index rows with the same code as field rows.
            row.field.variants = variants;
            row.field.dbFieldName = name; // for the order only
            row.field.order = f.value(3).toInt();
        } else {
            row.field.fieldIdea = row.fieldIdea;
            row.field.dbFieldName = name;
            bool ok = false;
            // A non-numeric DbFieldType becomes -1. Any code that isValidFieldTypeCode rejects
            // maps to Unknown, which the module's defsOf() turns into an error when the table is
            // built.
            row.field.typeCode = typeText.toInt(&ok);
            if (!ok)
                row.field.typeCode = -1;
            row.field.type = isValidFieldTypeCode(row.field.typeCode) ? TFieldType(row.field.typeCode) : TFieldType::Unknown;
            // Only String fields keep DbFieldLen; every other type gets size 0.
            row.field.size = row.field.type == TFieldType::String ? f.value(6).toInt() : 0;
            row.field.order = f.value(3).toInt();
            row.field.variants = variants;
            row.field.encrypted = encrypted;
            const QString key = name.toLower();
            // The first row with a given DbFieldName wins across all tables. A later row with the
            // same name but a different Encryption flag leaves the entry unchanged.
            if (!m_encrypted.contains(key))
                m_encrypted.insert(key, encrypted);
        }
        // Index rows and field rows share one list per lower-case TableName, in the query's order.
        m_rows[row.tableName.toLower()].append(row);
    }
}

// Matching is a case-insensitive substring test. Table variants "ab" match row variants "XABY",
// but "BA" does not match "AB".
bool TDictionarySchema::variantMatches(const QString& rowVariants, const QString& tableVariants)
{
    // A row without variants belongs to every table of its layout; otherwise
    // the table's letters must occur in the row's.
    return rowVariants.isEmpty() || (!tableVariants.isEmpty() && rowVariants.contains(tableVariants, Qt::CaseInsensitive));
}

QList<TDictionarySchema::Row> TDictionarySchema::rowsOf(const TDictTable& table) const
{
    QList<Row> out;
    // TableName is matched case-insensitively; a table with no rows gives an empty list.
    for (const Row& r : m_rows.value(table.tableName.toLower()))
        if (variantMatches(r.field.variants, table.variants))
            out << r;
    return out;
}

QList<TDictionarySchema::Row> TDictionarySchema::sortedRows(const TDictTable& table, bool indexRows) const
{
    QList<Row> rows;
    for (const Row& r : rowsOf(table))
        if (r.isIndex == indexRows)
            rows << r;
    // stable_sort keeps rows whose DbOrder and DbFieldName are both equal in load order. Ties on
    // DbOrder fall back to a case-insensitive DbFieldName comparison. Orders 2, 1, 1 with names B,
    // Z, A sort as A(1), Z(1), B(2).
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.field.order != b.field.order)
            return a.field.order < b.field.order;
        return a.field.dbFieldName.compare(b.field.dbFieldName, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

const TDictionarySchema::Layout& TDictionarySchema::layout(const TDictTable& table) const
{
    // The key joins the lower-case TableName and the upper-case variants with a unit-separator
    // character, so ddTables rows that share both get one layout. The const method fills the
    // mutable cache.
    const QString key = table.tableName.toLower() + QLatin1Char('\x1f') + table.variants.toUpper();
    auto it = m_layouts.find(key);
    if (it == m_layouts.end()) {
        Layout l;
        for (const Row& r : sortedRows(table, false))
            l.fields << r.field;
        for (const Row& r : sortedRows(table, true))
            l.indexes << r.index;
        it = m_layouts.insert(key, l);
    }
    // The reference points into m_layouts; fields() and indexes() copy from it at once, before any
    // later insert or load() can change the hash.
    return *it;
}

QList<TDictField> TDictionarySchema::fields(const TDictTable& table) const
{
    return layout(table).fields;
}

QList<TDictIndex> TDictionarySchema::indexes(const TDictTable& table) const
{
    return layout(table).indexes;
}

bool TDictionarySchema::isEncrypted(const QString& dbFieldName) const
{
    // Names not seen in ddFields count as not encrypted.
    return m_encrypted.value(dbFieldName.toLower(), false);
}

} // namespace raz
