#pragma once

#include <QString>

class QWidget;

namespace raz {

class TCDVDBCheckBox;
class TCDVDBComboBox;
class TCDVDBEdit;
class TDataSource;

// Makes the validated controls of the small transaction dialogs, each bound to
// a field of the dialog's source and named after it (edt + field, cb + field).
class TBoundFields {
public:
    TBoundFields(TDataSource* source, QWidget* parent) : m_source(source), m_parent(parent) {}

    TCDVDBEdit* edit(const QString& field, const QString& hint = QString()) const;
    // A list of codes and descriptions (filled by the engine's rules); editable: a plain drop-down edit.
    TCDVDBComboBox* combo(const QString& field, bool editable = false) const;
    TCDVDBCheckBox* check(const QString& field, const QString& caption) const;

private:
    TDataSource* m_source;
    QWidget* m_parent;
};

} // namespace raz
