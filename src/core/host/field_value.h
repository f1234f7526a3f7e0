#pragma once

#include "host/parse_record.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace raz {

// The text forms of stored values and the conversions between them, shared by
// the message codec and the in-memory record. Money is counted in
// ten-thousandths (the precision of a currency field) so that amounts convert
// without binary rounding. Failures return false with an error text in the
// system's usual words ("'x' is not a valid integer value").
struct FieldValue {
    // Amounts beyond this many ten-thousandths are refused as out of range.
    static constexpr qint64 kMoneyLimit = Q_INT64_C(9000000000000000000);

    // The value's type id, read without the out-of-line QVariant::metaType().
    static int typeOf(const QVariant& value) { return value.data_ptr().typeId(); }

    // A value's text: dates "mm/dd/yyyy", flags "Y"/"N", numbers in decimal
    // without trailing zeros, null as empty.
    static QString text(const QVariant& value);
    // "mm/dd/yyyy" and "yyyymmdd"; empty for an invalid date.
    static QString dateText(const QDate& date);
    static QString compactDateText(const QDate& date);
    // Writes a date into out by a pattern in which 'y', 'm' and 'd' stand for
    // digits; out is emptied for an invalid date. Reuses out's buffer.
    static void formatDate(const QDate& date, const char* pattern, QString* out);
    // Amount in ten-thousandths as "0.00" (rounded half away from zero).
    static QString moneyText(qint64 tenThousandths);

    // Stored value of a field type from text; empty text gives null.
    static bool fromText(const QString& text, ParseRecord::FieldType type, QVariant* out, QString* error);

    // True for bool true, a non-zero number, or text starting with T or Y.
    static bool toBoolean(const QVariant& value);
    // Null and empty text give 0 (integer, money) or an invalid date.
    static bool toInteger(const QVariant& value, qint64* out, QString* error);
    static bool toMoney(const QVariant& value, qint64* tenThousandths, QString* error);
    static bool toDate(const QVariant& value, QDate* out, QString* error);
    // Dates typed as text: "mm/dd/yyyy" (or "m/d/yyyy"), "yyyy-mm-dd" or "yyyymmdd".
    static QDate parseDate(const QString& text);
};

} // namespace raz
