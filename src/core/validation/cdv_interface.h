#pragma once

#include "validation/cdv_types.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QObject;

namespace raz {

class TCDV;

// What a validated control offers its engine. The desktop controls implement
// it on their widgets; the engine finds them by walking a window's children
// and never needs to know the widget classes.
class ICDVInterface {
public:
    virtual ~ICDVInterface() = default;

    // Shows the field state: hidden -> invisible; otherwise visible, disabled
    // -> not enabled, and painted with the colour (an invalid field gets the
    // scheme's ColorInvalid; see TCDVScheme::isInvalidColor).
    virtual void setState(TCDVFieldState state, const QColor& color) = 0;
    // The field this control validates: its ValidateField when set, else its
    // data field (a label answers for the control it labels).
    virtual QString validateField() const = 0;
    // The component name (objectName).
    virtual QString name() const = 0;
    // One of cdvkind: 0 label, 1 edit or combo-edit, 2 combo box, 4 check
    // box, 5 radio group, 7 date edit.
    virtual quint8 kind() const = 0;
    // The control itself.
    virtual QObject* control() = 0;
    virtual void setValidateType(TCDVValidateType type) = 0;
    // Labels change their text, check boxes and radio groups their caption;
    // other controls ignore it.
    virtual void setCaption(const QString& caption) = 0;
    // Labels ignore hints.
    virtual void setHint(const QString& hint) = 0;
    // Combo-edits show or hide their button; others do nothing.
    virtual void showButton(bool show) = 0;
    // The engine to report edits to (nullptr: none).
    virtual void setEngine(TCDV* engine) = 0;
};

// Combo boxes and radio groups also take lists from the engine and the combo
// lists. A combo box stores codes (items) and shows descriptions; a radio
// group shows items (descriptions) and stores values (codes).
class ICDVListControl {
public:
    virtual ~ICDVListControl() = default;
    virtual void setItems(const QStringList& items) = 0;
    virtual void setDescriptions(const QStringList& descriptions) { Q_UNUSED(descriptions); }
    virtual void setValues(const QStringList& values) { Q_UNUSED(values); }
    virtual void setComboType(TCDVComboType type) { Q_UNUSED(type); }
    virtual void setColumns(int columns) { Q_UNUSED(columns); }
    virtual void setItemIndex(int index) = 0;
    // The value the control holds now (a radio group's data field value).
    virtual QString currentValue() const = 0;
};

} // namespace raz
