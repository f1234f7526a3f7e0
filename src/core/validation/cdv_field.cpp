/*
 * Holds one field's rule bookkeeping as small name-keyed lists: rules, their pass/fail results and
 * map memberships. Every lookup is a case-insensitive linear search that returns the first match.
 */
#include "validation/cdv_field.h"

namespace raz {

namespace {

template <typename List>
int indexByName(const List& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void TCDVField::setState(TCDVFieldState state)
{
    // Setting the same state again leaves changed untouched, so repeated calls do not cause extra
    // repaints.
    if (state == m_state)
        return;
    m_state = state;
    changed = true;
}

int TCDVField::actionIndex(const QString& name) const
{
    return indexByName(m_actions, name);
}

bool TCDVField::registerAction(const QString& name, const QStringList& params)
{
    if (actionIndex(name) >= 0)
        return false;
    m_actions.append({name, params});
    return true;
}

void TCDVField::setStatus(const QString& name, bool failed)
{
    const QString value = failed ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    const int i = indexByName(m_statuses, name);
    // An existing status is overwritten in place and keeps its position; a new name goes to the
    // end.
    if (i >= 0)
        m_statuses[i].value = value;
    else
        m_statuses.append({name, value});
}

void TCDVField::unregisterAction(const QString& name)
{
    // The rule and its status are looked up separately, so either may be absent without stopping
    // the removal of the other.
    const int a = actionIndex(name);
    if (a >= 0)
        m_actions.removeAt(a);
    const int s = indexByName(m_statuses, name);
    if (s >= 0)
        m_statuses.removeAt(s);
}

bool TCDVField::checkFailed() const
{
    for (const Status& s : m_statuses)
        if (s.value == QLatin1String("TRUE"))
            return true;
    return false;
}

bool TCDVField::addMap(const QString& name, const QStringList& specs)
{
    if (indexByName(m_maps, name) >= 0)
        return false;
    m_maps.append({name, specs});
    return true;
}

void TCDVField::removeMap(const QString& name)
{
    const int i = indexByName(m_maps, name);
    if (i >= 0)
        m_maps.removeAt(i);
}

void TCDVField::removeMapsExcept(const QStringList& keep)
{
    // Walks backwards so that removeAt does not shift entries still to be visited. Names in keep
    // are compared without regard to case.
    for (int i = m_maps.size() - 1; i >= 0; --i)
        if (!keep.contains(m_maps[i].name, Qt::CaseInsensitive))
            m_maps.removeAt(i);
}

} // namespace raz
