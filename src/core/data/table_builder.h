#pragma once

#include "data/database.h"
#include "data/dictionary_schema.h"

#include <QList>
#include <QString>

namespace raz {

// Creates tables and their indexes from dictionary definitions and compares a
// table's physical structure with its description.
//
// Index rows become SQLite indexes named after the table: the primary index
// (option P) is a unique index "<Table>__PK" (the name TTable looks for to
// find a table's natural order), others "<Table>_<index name>"; U makes an
// index unique, D sorts its fields descending, C compares them without regard
// to case (COLLATE NOCASE). E (expression indexes) has no counterpart: the
// listed fields are indexed as they are.
class TTableBuilder {
public:
    // Creates schema.table with the given columns (raises RazError on an
    // unknown type code or an empty field list).
    static void createTable(const QString& schema, const QString& table, const QList<TFieldDef>& fields);
    // The column list of a CREATE TABLE statement for the fields ("Id" INTEGER, ...).
    static QString columnsText(const QList<TFieldDef>& fields);
    // True when a table's stored CREATE statement has exactly these columns
    // (the table was made from this description): no closer look is needed.
    static bool createdFrom(const QString& createSql, const QString& columnsText);
    static void createIndexes(const QString& schema, const QString& table, const QList<TDictIndex>& indexes,
                              const QList<TFieldDef>& fields);
    static void dropIndexes(const QString& schema, const QString& table);
    static QString indexName(const QString& table, const TDictIndex& index);

    // True when the table no longer matches its description: a described field
    // is missing, has another type code or (strings) another size, or the
    // description lists more fields than the table has. Extra columns of the
    // table and the column order do not count.
    static bool structureDiffers(const QList<TDatabase::Column>& columns, const QList<TFieldDef>& described);
};

} // namespace raz
