#pragma once

#include "host/parse_record.h"

#include <QHash>
#include <QList>

namespace raz {

class MessageLayout;

// A record held in memory: declared fields with a type and a value. It serves
// exchanges with no table behind them (the test host's replies, diagnostics,
// measurements) and shows how a dataset meets the codec.
class ValueRecord : public ParseRecord {
public:
    struct Field {
        QString name;
        FieldType type = FieldType::Text;
        QVariant value;
    };

    // A record with a field for every name of a layout, typed as the entry's
    // kind stores it (dates, amounts, counts; text otherwise).
    static ValueRecord forLayout(const MessageLayout& layout);

    // Declares a field; a second field of the same name (any case) is refused
    // with RazError.
    void addField(const QString& name, FieldType type, const QVariant& value = QVariant());
    const QList<Field>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }

    int indexOf(const QString& name) const override;
    FieldType type(int field) const override { return m_fields.at(field).type; }
    QVariant value(int field) const override { return m_fields.at(field).value; }
    void setValue(int field, const QVariant& value) override;
    QString displayText(int field) const override;
    void setDisplayText(int field, const QString& text) override;
    bool textOf(int field, QStringView* text) const override;
    bool displayTextOf(int field, QStringView* text) const override;
    const QVariant* valueRef(int field) const override { return &m_fields.at(field).value; }
    quint64 fieldSetId() const override { return m_fieldSetId; }

    // By name; throws RazError for an unknown field.
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);

    // How many stores changed a value since the last reset (a dataset would have
    // gone into edit state for them).
    int changeCount() const { return m_changes; }
    void resetChangeCount() { m_changes = 0; }

private:
    int require(const QString& name) const;

    QList<Field> m_fields;
    QHash<QString, int> m_exact;
    QHash<QString, int> m_folded;
    int m_changes = 0;
    quint64 m_fieldSetId = 0;
};

} // namespace raz
