/*
 * Fills transmission settings from the application and the current company; each field but
 * inventoryFeature is read once, at the call.
 */
#include "host/transmission_settings.h"

#include "app/company.h"
#include "app/zazavizavidivav.h"

namespace raz {

TransmissionSettings TransmissionSettings::fromApplication()
{
    const ZAZAVizavidivav& a = app();
    TCompany& c = company();
    TransmissionSettings s;
    s.stateCode = a.project().StateCode;
    s.cmf = c.MOXCode();
    s.user = a.UserName();
    s.dealer = c.DMVCode();
    s.version = a.ProductIdentTail();
    // Only a trimmed CompS1 of exactly "D" gives "D"; any other value gives "C".
    s.companyKind = c.Setting(QStringLiteral("CompS1")).trimmed() == QLatin1String("D") ? QStringLiteral("D")
                                                                                       : QStringLiteral("C");
    s.companyType = c.TypeNumber();
    s.locationCode = a.LocationCode();
    s.pullTicket = a.PullTicketPrint();
    // Queries app() on every call, not when the settings are built.
    s.inventoryFeature = [](const QString& kind) { return app().supportsFeature(kind, InventoryFeature); };
    return s;
}

} // namespace raz
