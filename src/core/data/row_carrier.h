#pragma once

#include "data/database.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace raz {

class TCDVEncBase;

// Carries the rows chosen by a statement into a freshly built table ("temp")
// when a table is rebuilt.
//
// Fields are matched by name. For each selected row:
//  1. the row is skipped when the target already holds a row equal to it,
//     field by field in position order over the smaller field count;
//  2. when the target's first field is ID and the source has an Id field, a
//     row whose Id is already present is skipped, unless the source table has
//     a Migration field;
//  3. each matched field is copied; a field flagged for encryption is written
//     encrypted (empty and already encrypted values stay as they are); a field
//     that cannot be copied shows "Error copy record - DestField: ..." and the
//     row's other fields are still copied;
//  4. an ID first field takes the source Id when it is above the highest Id in
//     the target, else the highest Id plus 1;
//  5. an auto-increment field takes the source's auto-increment value when it
//     is above the target's highest, else the highest plus 1. (A Paradox table
//     had to re-append empty rows until its counter reached the value; our
//     auto-increment columns take any value given, so it is carried across as
//     it stands.)
// When the target's first field is ID and the source has no Id field, the
// target's rows are numbered 1, 2, 3... afterwards. A progress "Updating " +
// caption is shown from 10 selected rows on.
class TRowCarrier {
public:
    struct Request {
        QString statement;             // SQLite text, already translated
        QMap<QString, QVariant> params; // ":name" parameters of the statement
        QString targetSchema;
        QString targetTable;
        // Whether the source table has a Migration field; unset: whether the
        // statement's result has one.
        std::optional<bool> sourceHasMigration;
        QString caption;               // the table's name for the progress
    };
    // Whether a column (by physical name) is stored encrypted.
    using EncryptedLookup = std::function<bool(const QString& fieldName)>;

    TRowCarrier(EncryptedLookup encrypted, const TCDVEncBase& enc);

    // Returns the number of rows appended. Raises RazError when a row cannot
    // be stored (the caller's transaction then leaves the target as it was).
    int carry(const Request& request);

private:
    EncryptedLookup m_encrypted;
    const TCDVEncBase& m_enc;
};

} // namespace raz
