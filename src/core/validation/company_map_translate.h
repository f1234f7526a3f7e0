#pragma once

#include <QString>

namespace raz {

// The company engine's map translation: for the unnamed map the key becomes
// "R" when it occurs within "CVFILRVS" (company types that register) and "O"
// otherwise, an empty key included; keys of named maps stay as they are.
QString companyMapTranslate(const QString& mapName, const QString& key);

} // namespace raz
