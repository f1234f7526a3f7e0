#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace raz {

class TDataSet;
class TDataSource;
class TField;

// Ties one data-aware control to one field of the dataset behind a data
// source. The control shows the field when the record or the field changes
// (dataChanged), marks itself modified when the user edits, and writes its
// value back through the update handler when it is left or when the record is
// about to be posted (updateRecord).
class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    // Writes the control's value into the field; throws RazError to refuse it.
    using UpdateHandler = std::function<void(TField& field)>;

    explicit TFieldDataLink(QObject* parent = nullptr);
    ~TFieldDataLink() override;

    TDataSource* dataSource() const;
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    TDataSet* dataSet() const;
    // The field of the open dataset; nullptr when closed or absent.
    TField* field() const;
    bool active() const;
    // The dataset is in edit or insert state.
    bool editing() const;
    // The field exists and may be changed (dataset and field not read only).
    bool canModify() const;
    // Puts the dataset into edit state when allowed; false when it cannot be edited.
    bool edit();

    // The control holds a value that is not yet in the field.
    bool modified() const { return m_modified; }
    void setModified() { m_modified = true; }
    // Shows the field's value again, dropping the control's changes.
    void reset();

    void setOnUpdateData(UpdateHandler handler) { m_onUpdate = std::move(handler); }
    // Writes a modified control's value (edit state first); RazError when refused.
    void updateRecord();
    // Writes every modified control bound to the dataset (before a post).
    static void updateRecords(TDataSet* dataSet);

Q_SIGNALS:
    // The record moved, was re-read, or this field changed: show the field again.
    void dataChanged();
    // The dataset opened, closed or changed state.
    void stateChanged();

private:
    void bind();

    QPointer<TDataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
    UpdateHandler m_onUpdate;
    bool m_modified = false;
    bool m_updating = false;
};

} // namespace raz
