#pragma once

#include "validation/cdv_container.h"

#include <memory>
#include <vector>

namespace raz {

// The containers of one engine, found by their control or its name.
class TCDVContainerList {
public:
    // Registers a container control; one already registered is returned as it is.
    TCDVContainer* add(QObject* control);
    TCDVContainer* find(const QObject* control) const;
    // By the control's component name, without regard to case.
    TCDVContainer* find(const QString& name) const;
    void clear() { m_items.clear(); }
    int count() const { return int(m_items.size()); }
    TCDVContainer* at(int index) const { return m_items.at(size_t(index)).get(); }

private:
    std::vector<std::unique_ptr<TCDVContainer>> m_items;
};

} // namespace raz
