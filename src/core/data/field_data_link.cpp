/*
 * Keeps a process-wide registry of live links so that a dataset about to post can first write
 * every modified control bound to it. Each link reconnects to its data source's signals, clears
 * its modified flag and re-emits dataChanged or stateChanged when the record, its field or the
 * dataset changes. updateRecord writes the control's value back through the update handler after
 * putting the dataset into edit state.
 */
#include "data/field_data_link.h"

#include "data/data_source.h"
#include "data/dataset.h"
#include "data/field.h"

namespace raz {

namespace {
// Every live link, so a post can first collect what the controls hold.
QList<TFieldDataLink*>& allLinks()
{
    // A link is added in its constructor and removed in its destructor, so the list holds only
    // links that have not been destroyed.
    static QList<TFieldDataLink*> links;
    return links;
}
} // namespace

TFieldDataLink::TFieldDataLink(QObject* parent) : QObject(parent)
{
    allLinks().append(this);
}

TFieldDataLink::~TFieldDataLink()
{
    allLinks().removeOne(this);
}

TDataSource* TFieldDataLink::dataSource() const
{
    return m_source;
}

void TFieldDataLink::setDataSource(TDataSource* source)
{
    if (m_source == source)
        return;
    m_source = source;
    // The pending value belonged to the previous source, so the modified flag is dropped after
    // rebinding.
    bind();
    m_modified = false;
    Q_EMIT stateChanged();
    Q_EMIT dataChanged();
}

void TFieldDataLink::setFieldName(const QString& name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    m_modified = false;
    Q_EMIT stateChanged();
    Q_EMIT dataChanged();
}

void TFieldDataLink::bind()
{
    // Old connections are cut first so that switching sources never delivers a signal twice.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (!m_source)
        return;
    m_connections << connect(m_source, &TDataSource::dataChanged, this, [this] {
        // While this link writes its own value, the echo is ignored, so the control is not reset
        // in the middle of updateRecord.
        if (m_updating)
            return;
        m_modified = false;
        Q_EMIT dataChanged();
    });
    m_connections << connect(m_source, &TDataSource::fieldChanged, this, [this](TField* f) {
        // Only a change to this link's field, compared without case, refreshes the control.
        if (m_updating || !f || f->fieldName().compare(m_fieldName, Qt::CaseInsensitive) != 0)
            return;
        m_modified = false;
        Q_EMIT dataChanged();
    });
    m_connections << connect(m_source, &TDataSource::stateChanged, this, &TFieldDataLink::stateChanged);
    m_connections << connect(m_source, &TDataSource::dataSetChanged, this, [this] {
        m_modified = false;
        Q_EMIT stateChanged();
        Q_EMIT dataChanged();
    });
}

TDataSet* TFieldDataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

TField* TFieldDataLink::field() const
{
    TDataSet* ds = dataSet();
    // A closed dataset or an empty field name yields nullptr instead of a lookup.
    if (!ds || !ds->active() || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

bool TFieldDataLink::active() const
{
    TDataSet* ds = dataSet();
    return ds && ds->active() && m_source->enabled();
}

bool TFieldDataLink::editing() const
{
    TDataSet* ds = dataSet();
    return ds && ds->inEditMode();
}

bool TFieldDataLink::canModify() const
{
    TField* f = field();
    // Without auto-edit only a dataset put into edit state by its owner can change.
    return f && !f->readOnly() && dataSet()->canModify() && m_source->enabled()
        && (m_source->autoEdit() || dataSet()->inEditMode());
}

bool TFieldDataLink::edit()
{
    if (!canModify())
        return false;
    return m_source->edit();
}

void TFieldDataLink::reset()
{
    m_modified = false;
    Q_EMIT dataChanged();
}

void TFieldDataLink::updateRecord()
{
    if (!m_modified)
        return;
    TField* f = field();
    // With no field or no handler there is nothing to write to, so the pending change is dropped.
    if (!f || !m_onUpdate) {
        m_modified = false;
        return;
    }
    // When edit state is refused, the change is dropped without an error.
    if (!edit()) {
        m_modified = false;
        return;
    }
    m_updating = true;
    // If the handler throws, m_updating is cleared so later notifications still get through, and
    // m_modified stays true so the value is kept.
    try {
        m_onUpdate(*f);
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
    m_modified = false;
    // Show the value as stored (cut to size, formatted).
    Q_EMIT dataChanged();
}

void TFieldDataLink::updateRecords(TDataSet* dataSet)
{
    // Iterates a copy, and skips links destroyed while earlier links were updated.
    const QList<TFieldDataLink*> links = allLinks();
    for (TFieldDataLink* link : links)
        if (allLinks().contains(link) && link->dataSet() == dataSet)
            link->updateRecord();
}

} // namespace raz
