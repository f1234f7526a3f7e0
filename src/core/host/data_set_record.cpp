/*
 * Adapts a dataset's current row to the codec's record interface. Fields are found by a
 * case-insensitive name index built once at construction. Encrypted fields, those with a text
 * reader, are always handled as text through their display text. Every write first puts the
 * dataset into edit state if it is not already.
 */
#include "host/data_set_record.h"

#include "data/dataset.h"

namespace raz {

DataSetRecord::DataSetRecord(TDataSet& dataSet) : m_dataSet(dataSet)
{
    // The index is a snapshot: fields added to the dataset later cannot be found.
    m_index.reserve(m_dataSet.fieldCount());
    for (int i = 0; i < m_dataSet.fieldCount(); ++i)
        m_index.insert(m_dataSet.field(i)->fieldName().toLower(), i);
}

int DataSetRecord::indexOf(const QString& name) const
{
    // The name is trimmed and lower-cased to match the index; an unknown name gives -1.
    return m_index.value(name.trimmed().toLower(), -1);
}

bool DataSetRecord::encrypted(int field) const
{
    return m_dataSet.field(field)->hasOnGetText();
}

ParseRecord::FieldType DataSetRecord::type(int field) const
{
    // An encrypted field is always Text to the codec, whatever its stored type, because its value
    // travels as clear display text.
    if (encrypted(field))
        return FieldType::Text;
    switch (m_dataSet.field(field)->dataType()) {
    case TFieldType::Boolean:
        return FieldType::Boolean;
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word:
    case TFieldType::AutoInc:
        return FieldType::Integer;
    case TFieldType::Float:
        return FieldType::Float;
    case TFieldType::Currency:
        return FieldType::Currency;
    case TFieldType::Date:
    case TFieldType::DateTime:
        return FieldType::Date;
    // Any data type not listed, such as strings or blobs, is treated as text.
    default:
        return FieldType::Text;
    }
}

QVariant DataSetRecord::value(int field) const
{
    if (encrypted(field)) {
        const QString clear = m_dataSet.field(field)->displayText();
        // An empty clear text becomes a null value, so the codec sees "no value" rather than an
        // empty string.
        return clear.isEmpty() ? QVariant() : QVariant(clear);
    }
    const QVariant v = m_dataSet.field(field)->value();
    // Date-time columns are cut to their date, matching the Date kind that type reports for them.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v;
}

void DataSetRecord::ensureEditing()
{
    // Without this, the field writes below would hit a dataset that is not being edited.
    if (!m_dataSet.inEditMode())
        m_dataSet.edit();
}

void DataSetRecord::setValue(int field, const QVariant& value)
{
    ensureEditing();
    if (encrypted(field)) {
        // A null value is written as an empty text, which the field encrypts again on storing.
        m_dataSet.field(field)->setText(value.isNull() ? QString() : value.toString());
        return;
    }
    m_dataSet.field(field)->setValue(value);
}

QString DataSetRecord::displayText(int field) const
{
    return m_dataSet.field(field)->displayText();
}

void DataSetRecord::setDisplayText(int field, const QString& text)
{
    ensureEditing();
    m_dataSet.field(field)->setText(text);
}

} // namespace raz
