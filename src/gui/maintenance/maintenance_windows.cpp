/*
 * Registers each maintenance window with the hub under its action name and class name, each with a
 * factory that builds the window over the same data module.
 */
#include "gui/maintenance/maintenance_windows.h"

#include "gui/app/dmd_hub.h"
#include "gui/maintenance/frm_company_maintenance.h"
#include "gui/maintenance/frm_default_maintenance.h"
#include "gui/maintenance/frm_insurance_maintenance.h"
#include "gui/maintenance/frm_lien_maintenance.h"
#include "gui/maintenance/frm_owner_maintenance.h"

namespace raz {

namespace {
template <class Window>
void add(TdmdHub& hub, const char* action, TdmDDV& ddv)
{
    // The factory keeps only the module's address, so ddv must outlive every window the hub
    // creates later.
    TdmDDV* module = &ddv;
    hub.registerWindow(QString::fromLatin1(action), QString::fromLatin1(Window::staticMetaObject.className()),
                       [module] { return new Window(*module); });
}
} // namespace

void registerMaintenanceWindows(TdmdHub& hub, TdmDDV& ddv)
{
    add<TfrmCompanyMaintenance>(hub, "actShowCompanyMaintenance", ddv);
    add<TfrmLienMaintenance>(hub, "actShowLienMaintenance", ddv);
    add<TfrmOwnerMaintenance>(hub, "actShowOwnerMaintenance", ddv);
    add<TfrmInsuranceMaintenance>(hub, "actShowInsuranceMaintenance", ddv);
    add<TfrmDefaultMaintenance>(hub, "actShowDefaultMaintenance", ddv);
    add<TfrmDealerMaintenance>(hub, "actShowDealerMaintenance", ddv);
}

} // namespace raz
