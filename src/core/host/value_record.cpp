/*
 * Keeps the declared fields in a list, with two hashes from name to list index: one on the name as
 * written and one on its nameKey form. addField fills all three and gives the record a new
 * field-set id, indexOf tries the exact hash before the folded one, and the by-name accessors go
 * through require, which throws for an unknown name. forLayout builds a typed record from a
 * layout's entries.
 */
#include "host/value_record.h"

#include "app/raz_error.h"
#include "host/field_value.h"
#include "host/name_value_list.h"
#include "host/message_layout.h"


namespace raz {

ValueRecord ValueRecord::forLayout(const MessageLayout& layout)
{
    ValueRecord record;
    // Placeholder entries are skipped. A name that appears in several entries keeps the type of
    // its first entry.
    for (const LayoutEntry& e : layout.entries()) {
        if (e.placeholder)
            continue;
        FieldType type = FieldType::Text;
        switch (e.kind) {
        case FieldKind::Date: type = FieldType::Date; break;
        // Cents and Whole fall through to one Currency type.
        case FieldKind::Cents:
        case FieldKind::Whole: type = FieldType::Currency; break;
        case FieldKind::Int: type = FieldType::Integer; break;
        default: break;
        }
        for (const QString& name : e.names) {
            // This check keeps addField from throwing on a name repeated across entries, including
            // one that matches only by its folded key.
            if (record.indexOf(name) < 0)
                record.addField(name, type);
        }
    }
    return record;
}

void ValueRecord::addField(const QString& name, FieldType type, const QVariant& value)
{
    // indexOf also matches on the folded key, so "UserId" after "UserID" is refused too.
    if (indexOf(name) >= 0)
        throw RazError(QStringLiteral("Field %1 is declared twice").arg(name));
    // The size taken before the append is the index the new field gets, e.g. 0 for the first
    // field.
    m_exact.insert(name, int(m_fields.size()));
    m_folded.insert(nameKey(name), int(m_fields.size()));
    m_fields.append(Field{name, type, value});
    // Each declaration gets a fresh id, so the id changes whenever the set of fields changes.
    m_fieldSetId = newFieldSetId();
}

int ValueRecord::indexOf(const QString& name) const
{
    // Layouts mostly spell names as the record does; the folded lookup catches
    // the rest (UserID for UserId).
    const auto it = m_exact.constFind(name);
    if (it != m_exact.cend())
        return *it;
    return m_folded.value(nameKey(name), -1);
}

void ValueRecord::setValue(int field, const QVariant& value)
{
    m_fields[field].value = value;
    // Every store is counted, including one that leaves the value as it was.
    ++m_changes;
}

bool ValueRecord::textOf(int field, QStringView* text) const
{
    const Field& f = m_fields.at(field);
    const QVariant& v = f.value;
    const int type = FieldValue::typeOf(v);
    // The view points into the stored QString without copying; it stays valid only while the
    // field's value is not replaced.
    if (type == QMetaType::QString) {
        *text = *static_cast<const QString*>(v.constData());
        return true;
    }
    // A null value reads as empty text only for a Text field; a null date, amount or count returns
    // false.
    if (type == QMetaType::UnknownType && f.type == FieldType::Text) {
        *text = QStringView();
        return true;
    }
    return false;
}

bool ValueRecord::displayTextOf(int field, QStringView* text) const
{
    // Text and null values show as they are (see FieldValue::text).
    const QVariant& v = m_fields.at(field).value;
    const int type = FieldValue::typeOf(v);
    if (type == QMetaType::QString) {
        *text = *static_cast<const QString*>(v.constData());
        return true;
    }
    // Unlike textOf, a null value of any field type shows as empty text.
    if (type == QMetaType::UnknownType) {
        *text = QStringView();
        return true;
    }
    return false;
}

QString ValueRecord::displayText(int field) const
{
    return FieldValue::text(m_fields.at(field).value);
}

void ValueRecord::setDisplayText(int field, const QString& text)
{
    QVariant value;
    QString error;
    // The text is converted by the field's declared type; on failure the converter's message is
    // thrown and neither the value nor the change count moves.
    if (!FieldValue::fromText(text, m_fields.at(field).type, &value, &error))
        throw RazError(error);
    setValue(field, value);
}

int ValueRecord::require(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw RazError(QStringLiteral("Field %1 is not found").arg(name));
    return i;
}

QVariant ValueRecord::value(const QString& name) const
{
    return value(require(name));
}

void ValueRecord::setValue(const QString& name, const QVariant& value)
{
    setValue(require(name), value);
}

} // namespace raz
