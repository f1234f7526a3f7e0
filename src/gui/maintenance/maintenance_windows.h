#pragma once

namespace raz {

class TdmDDV;
class TdmdHub;

// Registers the maintenance windows with the hub: companies, lienholders,
// owners, insurance companies, templates and dealers.
void registerMaintenanceWindows(TdmdHub& hub, TdmDDV& ddv);

} // namespace raz
