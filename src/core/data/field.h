#pragma once

#include "data/field_type.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace raz {

class TDataSet;

// One column of a dataset's current record. Values live in the dataset's
// record buffer; a field reads and writes them through its dataset so state
// rules (edit mode, change notifications) apply in one place.
class TField {
public:
    // OnGetText: fills text from the stored value (displayText tells whether the
    // text is for display or for editing).
    using GetTextHandler = std::function<void(TField& sender, QString& text, bool displayText)>;
    // OnSetText: stores the typed text (normally through setValue).
    using SetTextHandler = std::function<void(TField& sender, const QString& text)>;
    using FieldHandler = std::function<void(TField& sender)>;

    TField(TDataSet* dataSet, int index, TFieldDef def);

    TDataSet* dataSet() const { return m_dataSet; }
    int index() const { return m_index; }
    const QString& fieldName() const { return m_def.name; }
    TFieldType dataType() const { return m_def.type; }
    int size() const { return m_def.size; }
    const TFieldDef& def() const { return m_def; }

    QVariant value() const;
    void setValue(const QVariant& value);
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;
    void setAsString(const QString& text);
    int asInteger() const;
    void setAsInteger(int v) { setValue(v); }
    qint64 asLargeInt() const;
    double asFloat() const;
    void setAsFloat(double v) { setValue(v); }
    bool asBoolean() const;
    void setAsBoolean(bool v) { setValue(v); }
    QDate asDate() const;
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime& v) { setValue(v); }

    // Text for display and for editing, through OnGetText when assigned.
    QString displayText() const;
    QString text() const;
    // Assigns typed text, through OnSetText when assigned.
    void setText(const QString& text);

    void setOnGetText(GetTextHandler handler) { m_onGetText = std::move(handler); }
    void setOnSetText(SetTextHandler handler) { m_onSetText = std::move(handler); }
    bool hasOnGetText() const { return bool(m_onGetText); }
    bool hasOnSetText() const { return bool(m_onSetText); }
    // OnChange runs after the value changed; OnValidate before it is stored (may throw).
    void setOnChange(FieldHandler handler) { m_onChange = std::move(handler); }
    void setOnValidate(FieldHandler handler) { m_onValidate = std::move(handler); }

    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_def.name : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    QString editMask() const { return m_editMask; }
    void setEditMask(const QString& mask) { m_editMask = mask; }

    // Converts any value to this field's kind (texts parsed, strings cut to
    // size, empty text to Null). Raises RazError on a value that cannot convert.
    QVariant coerce(const QVariant& value) const;
    // The default text of a stored value (dates in the short date format).
    QString formatValue(const QVariant& value) const;

private:
    friend class TDataSet;
    void notifyChanged();
    void validate();

    TDataSet* m_dataSet;
    int m_index;
    TFieldDef m_def;
    GetTextHandler m_onGetText;
    SetTextHandler m_onSetText;
    FieldHandler m_onChange;
    FieldHandler m_onValidate;
    QString m_displayLabel;
    QString m_editMask;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_visible = true;
};

} // namespace raz
