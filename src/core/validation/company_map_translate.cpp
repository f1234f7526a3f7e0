/*
 * Maps a key to "R" or "O" for the unnamed map; keys of named maps pass through.
 */
#include "validation/company_map_translate.h"

namespace raz {

QString companyMapTranslate(const QString& mapName, const QString& key)
{
    if (!mapName.isEmpty())
        return key;
    // contains is a substring test, so a key of several letters such as "IL" also gives "R".
    return !key.isEmpty() && QStringLiteral("CVFILRVS").contains(key) ? QStringLiteral("R") : QStringLiteral("O");
}

} // namespace raz
