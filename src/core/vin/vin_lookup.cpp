/*
 * Names each lookup item's configuration source and supplies a lookup that translates nothing.
 */
#include "vin/vin_lookup.h"

namespace raz {

QString VinLookup::sourceName(Item item)
{
    switch (item) {
    case Item::Body: return QStringLiteral("BodySource");
    case Item::Fuel: return QStringLiteral("FuelSource");
    case Item::Make: return QStringLiteral("MakeSource");
    case Item::Model: return QStringLiteral("ModelSource");
    case Item::VehType: return QStringLiteral("VehTypeSource");
    }
    return QString();
}

// Returns std::nullopt for every item, so each decoded value stands unchanged.
std::optional<QString> PassThroughVinLookup::translate(Item, const QString&) const
{
    return std::nullopt;
}

} // namespace raz
