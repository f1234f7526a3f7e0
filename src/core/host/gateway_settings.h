#pragma once

#include <QString>

namespace raz {

class TMoxIniFile;

// The fixed values the web-service calls carry that the services, not this
// program, give a meaning to: the ATC application identifiers (one for the
// production service, one for the test service), the marker the NMVTIS
// service expects in place of a token for reports requested through the state
// link, and the sentence that tells the person whom to call when a web-service
// request fails. Kept in the project settings, section "WebServices"; the
// defaults below are the values the program ships with.
struct GatewaySettings {
    static inline const QString Section = QStringLiteral("WebServices");

    QString atcApplicationIdProduction = QStringLiteral("CCB91F9C-3E35-4A81-BD0E-C29080F6D4C1");
    QString atcApplicationIdTest = QStringLiteral("968D9140-0CBA-41DE-B419-467C299581C4");
    QString nmvtisTokenMarker = QStringLiteral("STATELINKNMVTISREPORTTOKEN");
    QString supportContact = QStringLiteral("If the problem persists, please call MOX Support.");

    // The ATC application identifier for the environment ("0" production, else test).
    QString atcApplicationId(const QString& environment) const;

    static GatewaySettings read(const TMoxIniFile& project);
    // The project settings through the application object.
    static GatewaySettings load();
};

} // namespace raz
