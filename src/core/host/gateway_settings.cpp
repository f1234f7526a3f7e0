/*
 * Picks the ATC application identifier by environment text and reads the settings from the project
 * file; each key falls back to the shipped default and is trimmed of surrounding whitespace.
 */
#include "host/gateway_settings.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"

namespace raz {

QString GatewaySettings::atcApplicationId(const QString& environment) const
{
    // Any text other than exactly "0", including an empty one, selects the test identifier.
    return environment == QLatin1String("0") ? atcApplicationIdProduction : atcApplicationIdTest;
}

GatewaySettings GatewaySettings::read(const TMoxIniFile& project)
{
    GatewaySettings s;
    s.atcApplicationIdProduction =
        project.readText(QStringLiteral("ATCApplicationIdProduction"), s.atcApplicationIdProduction, Section).trimmed();
    s.atcApplicationIdTest = project.readText(QStringLiteral("ATCApplicationIdTest"), s.atcApplicationIdTest, Section).trimmed();
    s.nmvtisTokenMarker = project.readText(QStringLiteral("NMVTISTokenMarker"), s.nmvtisTokenMarker, Section).trimmed();
    s.supportContact = project.readText(QStringLiteral("SupportContact"), s.supportContact, Section).trimmed();
    return s;
}

GatewaySettings GatewaySettings::load()
{
    return read(app().ProjectIni());
}

} // namespace raz
