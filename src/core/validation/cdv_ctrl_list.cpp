/*
 * Owns TCDVControl entries and finds them by interface or by case-insensitive component name,
 * first match winning.
 */
#include "validation/cdv_ctrl_list.h"

#include "validation/cdv_interface.h"

namespace raz {

TCDVControl* TCDVCtrlList::find(const ICDVInterface* control) const
{
    for (const auto& c : m_items)
        if (c->control() == control)
            return c.get();
    return nullptr;
}

TCDVControl* TCDVCtrlList::find(const QString& name) const
{
    for (const auto& c : m_items)
        if (ICDVInterface* i = c->control(); i && i->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

TCDVControl* TCDVCtrlList::add(ICDVInterface* control)
{
    // Appends without checking, so the same interface can be listed twice; find() then returns the
    // earlier entry.
    m_items.push_back(std::make_unique<TCDVControl>(control));
    return m_items.back().get();
}

} // namespace raz
