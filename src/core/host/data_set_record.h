#pragma once

#include "host/parse_record.h"

#include <QHash>

namespace raz {

class TDataSet;

// The current record of a dataset as the message codec sees it. Storing a value
// puts the dataset in edit state first (unless it is inserting already); encrypted
// columns are read and written through their display text.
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
    QHash<QString, int> m_index; // lower-case field name -> field index
};

} // namespace raz
