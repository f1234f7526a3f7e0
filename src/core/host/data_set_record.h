#pragma once

#include "host/parse_record.h"

#include <QHash>

namespace raz {

class TDataSet;

// The current record of a dataset as the message codec sees it. Storing a value
// puts the dataset in edit state first (unless it is inserting already).
// Encrypted columns (those with a text reader) are read and written through
// their display text whatever the layout's field kind: the codec sees the
// clear text and what it stores is encrypted again.
class DataSetRecord : public ParseRecord {
public:
    explicit DataSetRecord(TDataSet& dataSet);

    int indexOf(const QString& name) const override;
    FieldType type(int field) const override;
    QVariant value(int field) const override;
    void setValue(int field, const QVariant& value) override;
    QString displayText(int field) const override;
    void setDisplayText(int field, const QString& text) override;

    TDataSet& dataSet() const { return m_dataSet; }

private:
    void ensureEditing();

    TDataSet& m_dataSet;
    bool encrypted(int field) const;

    QHash<QString, int> m_index; // lower-case field name -> field index
};

} // namespace raz
