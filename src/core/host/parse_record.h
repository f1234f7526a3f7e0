#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace raz {

// The record a host message is built from and parsed into, as the codec sees
// it: named, typed fields. A dataset adapts itself to it; fields are found by
// name without regard to case, then addressed by index.
class ParseRecord {
public:
    // The storage type of a field, which decides how a message value is stored.
    enum class FieldType { Text, Boolean, Integer, Float, Currency, Date };

    virtual ~ParseRecord() = default;

    // Index of the field with that name, -1 when the record has none.
    virtual int indexOf(const QString& name) const = 0;
    virtual FieldType type(int field) const = 0;
    // The stored value: a null QVariant for an empty field; otherwise a QString,
    // bool, integer, double or QDate as the type says.
    virtual QVariant value(int field) const = 0;
    // Stores a value of the field's type (a null QVariant clears the field).
    // The record puts itself in edit state when it needs to.
    virtual void setValue(int field, const QVariant& value) = 0;
    // The field's display text: the clear text of an encrypted field, the value's
    // text otherwise.
    virtual QString displayText(int field) const = 0;
    virtual void setDisplayText(int field, const QString& text) = 0;

    // The stored text of a field without copying it, where the record keeps
    // the value as text (empty for an empty field); false where it does not,
    // and the codec goes through value(). The view lasts until the record
    // changes. Messages have hundreds of text fields, so this is worth having.
    virtual bool textOf(int field, QStringView* text) const
    {
        Q_UNUSED(field);
        Q_UNUSED(text);
        return false;
    }

    // The display text without copying it, where the record can give it
    // (empty for an empty field); false where it cannot, and the codec goes
    // through displayText(). The view lasts until the record changes.
    virtual bool displayTextOf(int field, QStringView* text) const
    {
        Q_UNUSED(field);
        Q_UNUSED(text);
        return false;
    }

    // The stored value without copying it, where the record holds it as
    // value() returns it; nullptr where it does not. Valid until the record changes.
    virtual const QVariant* valueRef(int field) const
    {
        Q_UNUSED(field);
        return nullptr;
    }

    // An id of the record's set of fields (names, order, types), or 0. A record
    // whose fields stay put for a while returns an id no other field set ever
    // had (newFieldSetId), and changes it whenever its fields change; the codec
    // then looks each layout name up once and reuses the indices.
    virtual quint64 fieldSetId() const { return 0; }
    static quint64 newFieldSetId();

    bool hasField(const QString& name) const { return indexOf(name) >= 0; }
};

} // namespace raz
