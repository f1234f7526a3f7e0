#pragma once

#include <QString>

namespace raz {

// What a host message may show in a log: the same text with the values of
// encrypted columns (identification and licence numbers, birth dates) and of
// the customer identifiers a name search carries replaced by "****", so the
// message keeps its shape and everything else stays readable. The layout is
// read from the message's transaction code (field 6 of section 1), which
// requests and replies alike carry.
namespace messagemask {

// The transaction code of a message ("REGT", "TINQ", ...), upper case.
QString transTypeOf(const QString& message);
// The layout of a transaction code: 0 records and record-shaped lists, 2
// inquiries, 3 name and address searches, 4 the recovery list, 5 inventory
// actions; -1 for a code no layout carries. (A "MAIN" message whose
// PlateTagCode is "AC" travels by layout 1; the code alone cannot tell.)
int layoutOf(const QString& transType);

// The message with every sensitive value masked. Text that is no message of
// a known layout is returned whole when it has no field separators, else as
// its length only.
QString mask(const QString& message);

} // namespace messagemask
} // namespace raz
