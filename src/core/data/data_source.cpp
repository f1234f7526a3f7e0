/*
 * Relays a dataset's change signals through the source while it is enabled, and offers a checked
 * way into edit mode.
 */
#include "data/data_source.h"

#include "data/dataset.h"

namespace raz {

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

void TDataSource::setDataSet(TDataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // The old dataset's relays are cut before switching, so its signals no longer reach this
    // source's listeners. m_dataSet is a QPointer, so a deleted dataset reads as null.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections << connect(dataSet, &TDataSet::dataChanged, this, [this] {
            if (m_enabled)
                Q_EMIT dataChanged();
        });
        m_connections << connect(dataSet, &TDataSet::stateChanged, this, [this] {
            if (m_enabled)
                Q_EMIT stateChanged();
        });
        m_connections << connect(dataSet, &TDataSet::fieldChanged, this, [this](TField* f) {
            if (m_enabled)
                Q_EMIT fieldChanged(f);
        });
    }
    // These two signals are emitted whether or not the source is enabled.
    Q_EMIT dataSetChanged();
    Q_EMIT dataChanged();
}

void TDataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT dataChanged();
}

bool TDataSource::edit()
{
    // Checks run in this order: a missing or inactive dataset gives false, and a dataset already
    // editing gives true even with autoEdit off. Only after that are autoEdit and canModify
    // required.
    if (!m_dataSet || !m_dataSet->active())
        return false;
    if (m_dataSet->inEditMode())
        return true;
    if (!m_autoEdit || !m_dataSet->canModify())
        return false;
    m_dataSet->edit();
    return true;
}

} // namespace raz
