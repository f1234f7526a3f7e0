#pragma once

#include "validation/cdv_control.h"

#include <memory>
#include <vector>

namespace raz {

// A list of bound controls (the controls of one field, or the controls
// without field of an engine).
class TCDVCtrlList {
public:
    int count() const { return int(m_items.size()); }
    TCDVControl* at(int index) const { return m_items.at(size_t(index)).get(); }
    TCDVControl* find(const ICDVInterface* control) const;
    // By component name, without regard to case.
    TCDVControl* find(const QString& name) const;
    TCDVControl* add(ICDVInterface* control);
    void clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TCDVControl>> m_items;
};

} // namespace raz
