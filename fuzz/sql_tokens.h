#pragma once

// The path tokens of the statement translator's fuzz target and unit tests:
// TBLS and COMMONTBLS name schema "tbls", DATA "data", COMPANY "company"; any
// other token is unknown (empty).
#include <QString>

namespace raz::fuzz {

inline QString sqlTokenSchema(const QString& token)
{
    if (token == QLatin1String("TBLS") || token == QLatin1String("COMMONTBLS"))
        return QStringLiteral("tbls");
    if (token == QLatin1String("DATA"))
        return QStringLiteral("data");
    if (token == QLatin1String("COMPANY"))
        return QStringLiteral("company");
    return QString();
}

} // namespace raz::fuzz
