#pragma once

#include <QHash>
#include <QString>
#include <initializer_list>

class QGroupBox;
class QGridLayout;
class QWidget;

namespace raz {

class TDataSource;

// A small declarative description of the entry windows' field groups: each
// field is a label, the record column it edits and the kind of control. The
// builder makes validated data-aware controls named by kind and column
// (edt..., cb..., chk..., txt...), their labels (TCDVLabel, so the label
// shows the field's state), and lays them out in columns of label-control
// pairs, row by row, which is also the tab order.
class TEntryLayout {
public:
    enum class Kind {
        Edit,      // TCDVDBEdit
        Combo,     // TCDVDBComboBox showing descriptions
        ComboCode, // TCDVDBComboBox showing the code
        FreeCombo, // TCDVDBComboBox, editable (the ZIP explosion's city list)
        Pick,      // TCDVDBComboEdit: its button picks from a maintenance table
        Date,      // TCDVDBDateEdit
        Check,     // TCDVDBCheckBox storing "Y"/"N"
        Text,      // read-only TDBText
        ReadOnly,  // TCDVDBEdit, read only
    };
    struct Field {
        const char* label;
        const char* column;
        Kind kind = Kind::Edit;
        const char* name = nullptr; // object name when not the default
        int maxLength = 0;
        int wholeChars = 0; // the box is never too narrow to show this many upper-case characters (a VIN: 17)
    };

    TEntryLayout(TDataSource* source, QHash<QString, QWidget*>& registry) : m_source(source), m_registry(registry) {}

    // A group box of fields in columns of label-control pairs.
    QGroupBox* group(QWidget* parent, const QString& objectName, const QString& title, std::initializer_list<Field> fields,
                     int columns = 2);
    // Adds fields to an existing grid from a row on; returns the next free row.
    int addFields(QWidget* parent, QGridLayout* grid, int row, std::initializer_list<Field> fields, int columns);
    // One control for a field, registered by its object name.
    QWidget* control(QWidget* parent, const Field& field);

    static QString defaultName(const Field& field);
    // The width a box needs to show `chars` code characters whole.
    static int widthForChars(const QWidget* w, int chars);

private:
    TDataSource* m_source;
    QHash<QString, QWidget*>& m_registry;
};

} // namespace raz
