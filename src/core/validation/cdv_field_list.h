#pragma once

#include "validation/cdv_field.h"

#include <QHash>
#include <memory>
#include <vector>

namespace raz {

// The engine's fields by name (without regard to case), in the order that
// governs validation and the order of messages.
class TCDVFieldList {
public:
    int count() const { return int(m_items.size()); }
    // Raises "Invalid Field Name." for a position outside the list.
    TCDVField* at(int index) const;
    // Replaces the field at a position; raises "Field Index is out of range."
    // for a position outside the list.
    void set(int index, std::unique_ptr<TCDVField> field);
    TCDVField* find(const QString& name) const;
    int indexOf(const QString& name) const;
    TCDVField* add(std::unique_ptr<TCDVField> field);
    void clear();
    // Moves the named fields, in the order given, to the front.
    void moveToFront(const QStringList& names);
    // The fields in list order (a copy, safe while rules reorder the list).
    QList<TCDVField*> fields() const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TCDVField>> m_items;
    QHash<QString, TCDVField*> m_byName; // lower-case name
};

} // namespace raz
