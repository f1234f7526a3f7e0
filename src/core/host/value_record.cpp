#include "host/value_record.h"

#include "app/raz_error.h"
#include "host/field_value.h"


namespace raz {

void ValueRecord::addField(const QString& name, FieldType type, const QVariant& value)
{
    if (indexOf(name) >= 0)
        throw RazError(QStringLiteral("Field %1 is declared twice").arg(name));
    m_exact.insert(name, int(m_fields.size()));
    m_folded.insert(name.toLower(), int(m_fields.size()));
    m_fields.append(Field{name, type, value});
}

int ValueRecord::indexOf(const QString& name) const
{
    // Layouts mostly spell names as the record does; the folded lookup catches
    // the rest (UserID for UserId).
    const auto it = m_exact.constFind(name);
    if (it != m_exact.cend())
        return *it;
    return m_folded.value(name.toLower(), -1);
}

void ValueRecord::setValue(int field, const QVariant& value)
{
    m_fields[field].value = value;
    ++m_changes;
}

QString ValueRecord::displayText(int field) const
{
    return FieldValue::text(m_fields.at(field).value);
}

void ValueRecord::setDisplayText(int field, const QString& text)
{
    QVariant value;
    QString error;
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
