#pragma once

#include <QString>

namespace raz {

// Field types by their dictionary code (the ordinal of the Delphi field type).
enum class TFieldType {
    Unknown = 0,
    String = 1,
    SmallInt = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    Date = 9,
    Time = 10,
    DateTime = 11,
    AutoInc = 14,
    Blob = 15,
    Memo = 16,
};

struct TFieldDef {
    QString name;
    TFieldType type = TFieldType::String;
    int size = 0; // characters for strings, 0 otherwise
};

bool isValidFieldTypeCode(int code);
bool isIntegerType(TFieldType type);
bool isFloatType(TFieldType type);

// The declared SQLite column type that stores a field type. The declaration
// keeps the dictionary's type (and string size) so the structure can be read
// back from the table itself.
QString declaredType(TFieldType type, int size);
// Reads a declared type back; unknown declarations map to String (size 0).
TFieldDef fieldDefFromDeclared(const QString& name, const QString& declared);

} // namespace raz

#include <QVariant>

namespace raz {

// How values are kept in SQLite: dates, times and date-times as ISO text
// ("yyyy-MM-dd", "HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss.zzz", which sort and
// compare like the values), flags as 0/1, empty text as NULL.
QVariant toStorage(TFieldType type, const QVariant& value);
QVariant fromStorage(TFieldType type, const QVariant& stored);
// The default text of a value of that kind (dates in the short date format);
// empty for Null.
QString formatFieldValue(TFieldType type, const QVariant& value);

} // namespace raz
