#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace raz {

class TDataSet;

// How the entry windows read and write the record they show.
namespace entryrecord {

// The field's text, trimmed; empty without a record, for a missing field or
// a value that does not decrypt.
QString text(const TDataSet* table, const QString& column);
// Writes a value (empty clears the field), putting the record in edit state first.
void set(TDataSet* table, const QString& column, const QVariant& value);

} // namespace entryrecord

} // namespace raz

namespace raz {

class TCustomListForm;

namespace entryrecord {
// Refreshes the list windows of a kind on the program's main window,
// positioned on the key (the registration or inquiry an entry window leaves).
void refreshLists(QWidget* anyWindow, const char* listClass, const QString& key);
} // namespace entryrecord

} // namespace raz
