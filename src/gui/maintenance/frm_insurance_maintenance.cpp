/*
 * Builds two small maintenance windows: one for insurance companies over InsCo.DB with
 * exInsurance, and one for dealers over Dealer.DB with exDealer. Each makes one headed group
 * through the group helper, adds two field edits, then sets its query source and engine and opens
 * the data, in that order.
 */
#include "gui/maintenance/frm_insurance_maintenance.h"

#include "app/zazavizavidivav.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/maintenance/maintenance_fields.h"
#include "maintenance/dm_ddv.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace raz {

namespace {
// Installs a vertical layout on area, so call it once per area; the returned form lives in the
// group, with a stretch below that keeps the group at the top.
QFormLayout* group(QWidget* area, const QString& heading)
{
    auto* layout = new QVBoxLayout(area);
    auto* box = new QGroupBox(heading, area);
    box->setObjectName(QStringLiteral("grpEdit"));
    auto* form = new QFormLayout(box);
    layout->addWidget(box);
    layout->addStretch();
    return form;
}
} // namespace

TfrmInsuranceMaintenance::TfrmInsuranceMaintenance(TdmDDV& ddv, QWidget* parent)
    : TCustomDataEntryForm(QStringLiteral("frmInsuranceMaint"), parent)
{
    setWindowTitle(QStringLiteral("Insurance Maintenance"));
    QFormLayout* form = group(editArea(), QStringLiteral(" Insurance Information "));
    TCDVDBEdit* name = addFieldEdit(form, dataSource(), QStringLiteral("Name:"), QStringLiteral("Name"), 45);
    AllowedKeys(app().project().NameKeys, name);
    addFieldEdit(form, dataSource(), QStringLiteral("Code:"), QStringLiteral("Code"), 9);
    setQuerySource(QStringLiteral("dbData"), QStringLiteral("select * from InsCo.DB"));
    setEngine(&ddv.exInsurance());
    openData();
}

TfrmDealerMaintenance::TfrmDealerMaintenance(TdmDDV& ddv, QWidget* parent)
    : TCustomDataEntryForm(QStringLiteral("frmDealerMaint"), parent)
{
    setWindowTitle(QStringLiteral("Dealer Maintenance"));
    QFormLayout* form = group(editArea(), QStringLiteral("Dealers"));
    TCDVDBEdit* name = addFieldEdit(form, dataSource(), QStringLiteral("Name:"), QStringLiteral("Name"), 30);
    // The dealer name takes "," as its allowed keys, where the insurance name uses the project's
    // NameKeys.
    AllowedKeys(QStringLiteral(","), name);
    addFieldEdit(form, dataSource(), QStringLiteral("Number:"), QStringLiteral("Number"), 9);
    setQuerySource(QStringLiteral("dbData"), QStringLiteral("select * from Dealer.DB"));
    setEngine(&ddv.exDealer());
    openData();
}

} // namespace raz
