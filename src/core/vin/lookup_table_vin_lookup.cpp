/*
 * Translates decoded VIN items into client codes using five groups of code and description pairs,
 * read from LookupCodes or given directly. The groups are indexed by the item's integer value.
 * Descriptions are normalised once in the constructor, and translate scans the item's group in
 * order, returning the first code that matches.
 */
#include "vin/lookup_table_vin_lookup.h"

#include "maintenance/lookup_codes.h"

namespace raz {

namespace {

// These are the five items that readGroups loads; each one is stored at the index of its value.
constexpr VinLookup::Item kItems[] = {VinLookup::Item::Body, VinLookup::Item::Fuel, VinLookup::Item::Make,
                                      VinLookup::Item::Model, VinLookup::Item::VehType};

} // namespace

std::array<QList<QPair<QString, QString>>, 5> LookupTableVinLookup::readGroups()
{
    std::array<QList<QPair<QString, QString>>, 5> groups;
    for (const Item item : kItems)
        groups[size_t(item)] = LookupCodes::translations(groupName(item));
    return groups;
}

QString LookupTableVinLookup::groupName(Item item)
{
    switch (item) {
    case Item::Body: return QStringLiteral("VINBODY");
    case Item::Fuel: return QStringLiteral("VINFUEL");
    case Item::Make: return QStringLiteral("VINMAKE");
    case Item::Model: return QStringLiteral("VINMODEL");
    case Item::VehType: return QStringLiteral("VINVEHTYPE");
    }
    // Reached only for a value outside the five cases, which gives an empty group name.
    return QString();
}

LookupTableVinLookup::LookupTableVinLookup() : LookupTableVinLookup(readGroups()) {}

LookupTableVinLookup::LookupTableVinLookup(std::array<QList<QPair<QString, QString>>, 5> groups)
    : m_groups(std::move(groups))
{
    // The descriptions are trimmed and upper-cased once here, so that translate can compare them
    // directly.
    for (auto& group : m_groups) {
        for (auto& row : group)
            row.second = row.second.trimmed().toUpper();
    }
}

std::optional<QString> LookupTableVinLookup::translate(Item item, const QString& decoded) const
{
    // The decoded value is normalised the same way. Empty or blank input gives no code.
    const QString value = decoded.trimmed().toUpper();
    if (value.isEmpty())
        return std::nullopt;
    for (const auto& [code, description] : m_groups[size_t(item)]) {
        // A trailing '*' makes a prefix test, so "F-*" matches "F-150", while other descriptions
        // must equal the value. The first matching row wins, so order matters.
        const bool matches = description.endsWith(QLatin1Char('*'))
            ? value.startsWith(QStringView(description).chopped(1))
            : value == description;
        if (matches)
            return code;
    }
    return std::nullopt;
}

} // namespace raz
