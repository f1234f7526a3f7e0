/*
 * Builds the company maintenance window over "select * from company.DB" with the engine ExCompany.
 * The TfraCompany frame and the inventory-model edit share the form's data source, so both show
 * the current row. The model edit sits in a panel that starts disabled, and only
 * changeInventoryModel opens it after the password dialog. "Link ATC" hands the ddv gateway to
 * TAtcLinkDialog, and refuseDelete and canNew are the form's hooks for deleting and adding rows.
 */
#include "gui/maintenance/frm_company_maintenance.h"

#include "app/company.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/dataset.h"
#include "data/query.h"
#include "gui/app/dlg_password_entry.h"
#include "gui/app/fra_company.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/maintenance/atc_link_dialog.h"
#include "maintenance/dm_ddv.h"
#include "validation/cdv.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

TfrmCompanyMaintenance::TfrmCompanyMaintenance(TdmDDV& ddv, QWidget* parent)
    : TCustomDataEntryForm(QStringLiteral("frmCompanyMaint"), parent), m_ddv(ddv), m_frame(nullptr), m_change(nullptr)
{
    setWindowTitle(QStringLiteral("Company Maintenance"));
    auto* layout = new QVBoxLayout(editArea());
    auto* group = new QGroupBox(QStringLiteral(" Company Information "), editArea());
    group->setObjectName(QStringLiteral("grpCompany"));
    auto* inner = new QVBoxLayout(group);
    m_frame = new TfraCompany(group);
    m_frame->setDataSource(dataSource());
    inner->addWidget(m_frame);
    AllowedKeys(app().project().NameKeys, m_frame->nameBox());

    // The inventory model changes only with the support password of the day.
    auto* model = new QHBoxLayout;
    // The box sits in a panel of its own: the engine enables and disables the
    // box by its rules, the panel keeps it closed until the password is given.
    m_modelPanel = new QWidget(group);
    m_modelPanel->setObjectName(QStringLiteral("pnlInventoryModel"));
    auto* panelLayout = new QHBoxLayout(m_modelPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new TCDVDBEdit(m_modelPanel);
    panelLayout->addWidget(edit);
    edit->setObjectName(QStringLiteral("edtCompS1"));
    edit->setAccessibleName(QStringLiteral("Inventory Model"));
    edit->setDataSource(dataSource());
    edit->setDataField(QStringLiteral("CompS1"));
    // Starts disabled with a tooltip telling how to open it; changeInventoryModel enables the
    // panel and clears the tooltip once the password is accepted.
    m_modelPanel->setEnabled(false);
    m_modelPanel->setToolTip(QStringLiteral("Press Change and enter the support password of the day to change the inventory model."));
    auto* label = new QLabel(QStringLiteral("Inventory Model:"), group);
    label->setBuddy(edit);
    m_change = new QPushButton(QStringLiteral("Change"), group);
    m_change->setObjectName(QStringLiteral("btnChangeModel"));
    auto* atc = new QPushButton(QStringLiteral("Link ATC"), group);
    atc->setObjectName(QStringLiteral("lblLinkATC"));
    atc->setFlat(true);
    atc->setCursor(Qt::PointingHandCursor);
    model->addWidget(label);
    model->addWidget(m_modelPanel);
    model->addWidget(m_change);
    model->addStretch();
    model->addWidget(atc);
    inner->addLayout(model);
    layout->addWidget(group);
    layout->addStretch();

    connect(m_change, &QPushButton::clicked, this, &TfrmCompanyMaintenance::changeInventoryModel);
    connect(atc, &QPushButton::clicked, this, &TfrmCompanyMaintenance::linkAtc);
    // Without a gateway the button is disabled and explains why; linkAtc checks the gateway again,
    // so a click never reaches the dialog without one.
    if (!m_ddv.gateway()) {
        atc->setEnabled(false);
        atc->setToolTip(QStringLiteral("Linking with ATC needs the web services, which are not set up."));
    }

    // The query source and engine are set before openData, so the data opens with the engine
    // attached.
    setQuerySource(QStringLiteral("dbData"), QStringLiteral("select * from company.DB"));
    setEngine(&m_ddv.ExCompany());
    openData();
}

bool TfrmCompanyMaintenance::refuseDelete()
{
    TDataSet* t = table();
    // Refuses only when a row is shown whose Id equals the active company's Id: with company 4
    // active, row 4 gets the error and true, while row 5, an empty table or a closed table gives
    // false and the delete goes on.
    if (t && t->active() && !t->isEmpty() && t->fieldByName(QStringLiteral("Id"))->asInteger() == company().Id()) {
        Prompt::current().ask(Prompt::Kind::Error, QStringLiteral("Cannot currently delete the active company."), Prompt::Ok,
                              Prompt::Ok);
        return true;
    }
    return false;
}

bool TfrmCompanyMaintenance::canNew() const
{
    TCDV* e = engine();
    // True only when the attached engine works on the ddv's qryCompany table and GetErrors returns
    // true; no engine gives false.
    return e && e->Table() == &m_ddv.qryCompany() && e->GetErrors();
}

void TfrmCompanyMaintenance::changeInventoryModel()
{
    // A cancelled or refused password returns at once, leaving the panel disabled and its tooltip
    // in place.
    if (!TdlgPasswordEntry::ask(this, app().UserName()))
        return;
    m_modelPanel->setEnabled(true);
    m_modelPanel->setToolTip(QString());
    // The edit is found by the object name given in the constructor; renaming it there would
    // silently skip the focus step.
    if (auto* edit = findChild<TCDVDBEdit*>(QStringLiteral("edtCompS1")))
        edit->setFocus();
}

void TfrmCompanyMaintenance::linkAtc()
{
    // Does nothing when the ddv has no gateway.
    if (TGateway* gateway = m_ddv.gateway())
        TAtcLinkDialog::run(*gateway, this);
}

} // namespace raz
