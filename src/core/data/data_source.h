#pragma once

#include <QObject>
#include <QPointer>

namespace raz {

class TDataSet;
class TField;

// Connects data-aware controls to a dataset: they listen to the source, not
// to the dataset, so a window can swap the dataset under all its controls.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    TDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(TDataSet* dataSet);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // A control that changes a value puts a browsing dataset into edit state first.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    // Puts the dataset into edit mode when allowed; false when it cannot be edited.
    bool edit();

Q_SIGNALS:
    void dataChanged();
    void stateChanged();
    void fieldChanged(raz::TField* field);
    void dataSetChanged();

private:
    QPointer<TDataSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    bool m_enabled = true;
    bool m_autoEdit = true;
};

} // namespace raz
