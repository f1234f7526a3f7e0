#pragma once

#include <QString>
#include <QStringList>

namespace raz::encryptedcolumns {

// The columns stored encrypted: personal identifiers of the registration
// tables (owner and lessee identification and licence numbers, birth dates)
// and of the inquiry tables. Their clear text is read through the field's
// display text and never reaches a log or an error message.
const QStringList& registration();
const QStringList& inquiry();

// Whether a column of either kind of table is stored encrypted (any case).
// A layout entry naming several columns ("A,B") counts when one of them is.
bool isEncrypted(const QString& column);

} // namespace raz::encryptedcolumns
