/*
 * Owns the containers of an engine, one wrapper per control: add() reuses an existing wrapper, and
 * look-ups go by control pointer or by case-insensitive component name.
 */
#include "validation/cdv_container_list.h"

#include <QObject>

namespace raz {

TCDVContainer* TCDVContainerList::add(QObject* control)
{
    if (TCDVContainer* c = find(control))
        return c;
    m_items.push_back(std::make_unique<TCDVContainer>(control));
    return m_items.back().get();
}

TCDVContainer* TCDVContainerList::find(const QObject* control) const
{
    if (!control)
        return nullptr;
    for (const auto& c : m_items)
        if (c->Container() == control)
            return c.get();
    return nullptr;
}

TCDVContainer* TCDVContainerList::find(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // An entry whose control was destroyed never matches, neither by name nor by pointer.
    for (const auto& c : m_items)
        if (c->Container() && c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

} // namespace raz
