/*
 * Owns the fields in a vector of unique_ptr that fixes their order, next to a hash from
 * lower-cased name to the same raw pointer. add, set and clear update both. moveToFront only
 * reorders the vector, because the hash holds no positions.
 */
#include "validation/cdv_field_list.h"

#include "app/raz_error.h"

#include <algorithm>

namespace raz {

TCDVField* TCDVFieldList::at(int index) const
{
    if (index < 0 || index >= count())
        throw RazError(QStringLiteral("Invalid Field Name."));
    return m_items[size_t(index)].get();
}

void TCDVFieldList::set(int index, std::unique_ptr<TCDVField> field)
{
    if (index < 0 || index >= count() || !field)
        throw RazError(QStringLiteral("Field Index is out of range."));
    // The old field's name leaves the hash before the new one is added; the move then destroys the
    // old field.
    m_byName.remove(m_items[size_t(index)]->fieldName.toLower());
    m_byName.insert(field->fieldName.toLower(), field.get());
    m_items[size_t(index)] = std::move(field);
}

TCDVField* TCDVFieldList::find(const QString& name) const
{
    return m_byName.value(name.toLower(), nullptr);
}

int TCDVFieldList::indexOf(const QString& name) const
{
    const TCDVField* f = find(name);
    // Resolves the name through the hash, then scans for that pointer to find its position; the
    // result is -1 when the name is unknown.
    for (int i = 0; f && i < count(); ++i)
        if (m_items[size_t(i)].get() == f)
            return i;
    return -1;
}

TCDVField* TCDVFieldList::add(std::unique_ptr<TCDVField> field)
{
    // QHash::insert replaces an existing key, so a second field of the same name takes over name
    // lookup while both fields stay in the list.
    m_byName.insert(field->fieldName.toLower(), field.get());
    m_items.push_back(std::move(field));
    return m_items.back().get();
}

void TCDVFieldList::clear()
{
    m_items.clear();
    m_byName.clear();
}

void TCDVFieldList::moveToFront(const QStringList& names)
{
    int front = 0;
    for (const QString& name : names) {
        const int i = indexOf(name);
        // Example: with list A B C D and names C, A, C (index 2) rotates to the front, giving C A
        // B D. A is then at index 1, equal to front, so it stays. A name already moved has an
        // index below front and is skipped.
        if (i < front)
            continue; // unknown, or listed already
        std::rotate(m_items.begin() + front, m_items.begin() + i, m_items.begin() + i + 1);
        ++front;
    }
}

QList<TCDVField*> TCDVFieldList::fields() const
{
    QList<TCDVField*> out;
    out.reserve(count());
    for (const auto& f : m_items)
        out.append(f.get());
    return out;
}

} // namespace raz
