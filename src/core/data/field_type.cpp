/*
 * Maps field types to SQLite column declarations and back, and converts values between their
 * in-memory Qt types and the forms written to the database. toStorage writes dates and times as
 * ISO-style text, booleans as 1 or 0 and empty text as Null. fromStorage reverses this and returns
 * Null for text it cannot read as a date or time.
 */
#include "data/field_type.h"

#include <QDateTime>
#include <QRegularExpression>

namespace raz {

// Accepts only the listed codes; 8, 12 and 13, and every code outside 1 to 16, are rejected.
bool isValidFieldTypeCode(int code)
{
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 14: case 15: case 16:
        return true;
    default:
        return false;
    }
}

bool isIntegerType(TFieldType type)
{
    return type == TFieldType::SmallInt || type == TFieldType::Integer || type == TFieldType::Word
        || type == TFieldType::AutoInc;
}

bool isFloatType(TFieldType type)
{
    return type == TFieldType::Float || type == TFieldType::Currency;
}

QString declaredType(TFieldType type, int size)
{
    // Each declaration carries a SQLite affinity word (TEXT, INTEGER, REAL)
    // so values keep their kind: "00123" in a string column stays text.
    switch (type) {
    // A size of 40 gives "VARCHAR(40)", and fieldDefFromDeclared reads the size back from the
    // parentheses.
    case TFieldType::String: return QStringLiteral("VARCHAR(%1)").arg(size);
    case TFieldType::SmallInt: return QStringLiteral("SMALLINT INTEGER");
    case TFieldType::Integer: return QStringLiteral("INTEGER");
    case TFieldType::Word: return QStringLiteral("WORD INTEGER");
    case TFieldType::Boolean: return QStringLiteral("BOOLEAN INTEGER");
    case TFieldType::Float: return QStringLiteral("FLOAT REAL");
    case TFieldType::Currency: return QStringLiteral("CURRENCY REAL");
    case TFieldType::Date: return QStringLiteral("DATE TEXT");
    case TFieldType::Time: return QStringLiteral("TIME TEXT");
    case TFieldType::DateTime: return QStringLiteral("DATETIME TEXT");
    case TFieldType::AutoInc: return QStringLiteral("AUTOINC INTEGER");
    case TFieldType::Blob: return QStringLiteral("BLOB");
    case TFieldType::Memo: return QStringLiteral("MEMO TEXT");
    case TFieldType::Unknown: break;
    }
    // Unknown falls through to plain TEXT.
    return QStringLiteral("TEXT");
}

TFieldDef fieldDefFromDeclared(const QString& name, const QString& declared)
{
    TFieldDef def;
    def.name = name;
    // Upper-casing lets "varchar(10)" match. The pattern is anchored only at the start, so
    // "VARCHAR(10) NOT NULL" still matches.
    const QString d = declared.trimmed().toUpper();
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)"));
    if (const auto m = varchar.match(d); m.hasMatch()) {
        def.type = TFieldType::String;
        def.size = m.captured(1).toInt();
        return def;
    }
    // Only the first word decides, so "SMALLINT INTEGER" reads back as SmallInt rather than
    // Integer, and each declaration from declaredType maps back to its type.
    const QString first = d.section(QLatin1Char(' '), 0, 0);
    static const QList<QPair<QString, TFieldType>> words = {
        {QStringLiteral("SMALLINT"), TFieldType::SmallInt}, {QStringLiteral("INTEGER"), TFieldType::Integer},
        {QStringLiteral("INT"), TFieldType::Integer}, {QStringLiteral("WORD"), TFieldType::Word},
        {QStringLiteral("BOOLEAN"), TFieldType::Boolean}, {QStringLiteral("FLOAT"), TFieldType::Float},
        {QStringLiteral("REAL"), TFieldType::Float}, {QStringLiteral("CURRENCY"), TFieldType::Currency},
        {QStringLiteral("DATE"), TFieldType::Date}, {QStringLiteral("TIME"), TFieldType::Time},
        {QStringLiteral("DATETIME"), TFieldType::DateTime}, {QStringLiteral("AUTOINC"), TFieldType::AutoInc},
        {QStringLiteral("BLOB"), TFieldType::Blob}, {QStringLiteral("MEMO"), TFieldType::Memo},
    };
    for (const auto& [word, type] : words) {
        if (first == word) {
            def.type = type;
            return def;
        }
    }
    // An unlisted first word such as "TEXT" or "NUMERIC" is treated as a string with the default
    // size.
    def.type = TFieldType::String;
    return def;
}

} // namespace raz

namespace raz {

QVariant toStorage(TFieldType type, const QVariant& value)
{
    if (value.isNull())
        return QVariant();
    switch (type) {
    case TFieldType::String:
    case TFieldType::Memo: {
        const QString s = value.toString();
        // Empty text is written as NULL, matching coerce, which turns empty text into Null.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case TFieldType::Boolean:
        return value.toBool() ? 1 : 0;
    case TFieldType::Date:
        return value.toDate().toString(Qt::ISODate);
    case TFieldType::Time:
        // Milliseconds are always written, so 13:05 is stored as "13:05:00.000".
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case TFieldType::DateTime:
        // Written without a zone suffix; fromStorage reads it back with ISODateWithMs.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    default:
        // Numbers and blobs are passed to the database unchanged.
        return value;
    }
}

QVariant fromStorage(TFieldType type, const QVariant& stored)
{
    if (stored.isNull())
        return QVariant();
    switch (type) {
    case TFieldType::String:
    case TFieldType::Memo:
        return stored.toString();
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word:
    case TFieldType::AutoInc: {
        const qint64 v = stored.toLongLong();
        // int(v) wraps for values outside int's range, so the comparison fails and the qint64 is
        // kept; 3000000000 stays 64-bit.
        return QVariant(qint64(int(v))) == QVariant(v) ? QVariant(int(v)) : QVariant(v);
    }
    case TFieldType::Boolean:
        // Any nonzero stored number reads as true.
        return stored.toInt() != 0;
    case TFieldType::Float:
    case TFieldType::Currency:
        return stored.toDouble();
    case TFieldType::Date: {
        // Only the first ten characters are read, so a date stored with a time part still loads;
        // anything unreadable becomes Null.
        const QDate d = QDate::fromString(stored.toString().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TFieldType::Time: {
        // The form written by toStorage is tried first, then plain ISO text such as "13:05:00".
        QTime t = QTime::fromString(stored.toString(), QStringLiteral("HH:mm:ss.zzz"));
        if (!t.isValid())
            t = QTime::fromString(stored.toString(), Qt::ISODate);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case TFieldType::DateTime: {
        // Tries ISO with milliseconds, then plain ISO, then a date alone at midnight; anything
        // unreadable becomes Null.
        QDateTime dt = QDateTime::fromString(stored.toString(), Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(stored.toString(), Qt::ISODate);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(stored.toString().left(10), Qt::ISODate);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TFieldType::Blob:
        return stored.toByteArray();
    case TFieldType::Unknown:
        break;
    }
    return stored;
}

} // namespace raz
