#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace raz {

// How reports and exports show values.

// An amount with two decimals and thousands separators ("1,234.50", "-3.00");
// empty for an empty value. A text that is not a number is shown as it stands.
QString reportMoney(const QVariant& value);
// An amount as the export files write it: two decimals, no separators ("1234.50").
QString exportAmount(double amount);
// The amount of a value in cents (empty and non-numbers count 0).
qint64 reportCents(const QVariant& value);
bool isEmptyValue(const QVariant& value);
// A stored date (ISO text, QDate or QDateTime) as "mm/dd/yyyy"; other texts unchanged.
QString reportDate(const QVariant& value);
// "mm/dd/yyyy hh:nn AM/PM", the run date and time of report headings.
QString reportRunDateTime(const QDateTime& at);

// Reads a date kept as text in a report source in one of the formats
// "YYYYMMDD", "MMDDYYYY", "MMDDYY" (years below 50 are 20yy) and "TIME"
// (hh:mm[:ss] or hhmm[ss], on the zero date). An unreadable text gives an
// invalid date-time; any other format raises
// "Unhandled date type, please add to dmhost convertToDateTime".
QDateTime convertToDateTime(const QString& text, const QString& format);

} // namespace raz
