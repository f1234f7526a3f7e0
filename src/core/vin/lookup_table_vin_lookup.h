#pragma once

#include "vin/vin_lookup.h"

#include <QList>
#include <QPair>
#include <QString>
#include <array>

namespace raz {

// Translates decoded VIN items into the client's codes through the lookup
// table of the tables folder, so that an explosion fills the vehicle fields
// with the codes their lists offer. One group per item (VINBODY, VINFUEL,
// VINMAKE, VINMODEL, VINVEHTYPE): Flag1 is the client's code, Description the
// decoder's value, compared without regard to case and surrounding blanks; a
// description ending in "*" matches every value that begins with the rest.
// The first matching row in display order wins.
class LookupTableVinLookup : public VinLookup {
public:
    // The group of an item ("VINBODY", ...).
    static QString groupName(Item item);

    // Reads the groups from the lookup table at once; throws what the
    // database throws.
    LookupTableVinLookup();
    // Groups given directly: code and description pairs per item, in order.
    explicit LookupTableVinLookup(std::array<QList<QPair<QString, QString>>, 5> groups);

    std::optional<QString> translate(Item item, const QString& decoded) const override;

private:
    static std::array<QList<QPair<QString, QString>>, 5> readGroups();

    std::array<QList<QPair<QString, QString>>, 5> m_groups; // descriptions upper-cased and trimmed
};

} // namespace raz
