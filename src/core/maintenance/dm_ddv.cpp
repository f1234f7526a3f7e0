#include "maintenance/dm_ddv.h"

#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/query.h"
#include "maintenance/explode_zip.h"
#include "maintenance/maintenance_row_rules.h"
#include "transactions/standalone_process.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/company_map_translate.h"
#include "validation/cdv_scheme.h"
#include "vin/vin_explosion_host.h"

namespace raz {

namespace {
TdmDDV* g_current = nullptr;
}

TdmDDV::TdmDDV(QObject* parent)
    : QObject(parent), m_scheme(std::make_unique<TCDVScheme>()), m_comboItems(std::make_unique<TCDVComboItemList>())
{
    setObjectName(QStringLiteral("dmDDV"));
    m_scheme->setProfileName(QStringLiteral("CDV_Profile.txt"));
    m_comboItems->setCDVScheme(m_scheme.get());

    m_exCompany = makeEngine("ExCompany", QStringLiteral("frmCompanyMaint HINTS"));
    m_exInsurance = makeEngine("exInsurance", QStringLiteral("frmInsuranceMaint HINTS"));
    m_exOwner = makeEngine("exOwner", QStringLiteral("frmOwnerMaint HINTS"));
    m_exDefault = makeEngine("exDefault", QStringLiteral("frmRegEntry HINTS"));
    m_exLien = makeEngine("exLien", QStringLiteral("frmLienMaint HINTS"));
    m_exDealer = makeEngine("exDealer", QString());
    m_exGeneralGUI = makeEngine("exGeneralGUI", QString());
    m_exGeneralGUI->setOnZipExplosion({});
    m_exGeneralGUI->setUIMode(true);
    m_exDefault->setOnVINExplosion([this](TCDV&, const QString& vin, QStringList& values) { ExplodeVIN(vin, values); });
    m_exCompany->setOnMapTranslate([](TCDV&, const QString& map, QString& value) { value = companyMapTranslate(map, value); });

    m_rowRules = new TMaintenanceRowRules(this);
    m_qryCompany = new TQuery(QString::fromLatin1(TDatabase::dbData), QStringLiteral("select * from company.db"), this);
    m_qryCompany->setObjectName(QStringLiteral("qryCompany"));
    m_rowRules->installCompany(*m_qryCompany, m_exCompany);
    m_qryCompany->open();
    setComboQueryFile(TStandaloneProcess::queryFileFor(company().CompType()));
    m_exCompany->setTable(m_qryCompany);
    g_current = this;
}

TdmDDV::~TdmDDV()
{
    if (g_current == this)
        g_current = nullptr;
    // A company keyed but not yet saved is kept, as the other tables' edits are.
    if (m_qryCompany->active() && m_qryCompany->inEditMode()) {
        try {
            m_qryCompany->post();
        } catch (...) {
            m_qryCompany->cancel();
        }
    }
    for (TCDV* e : {m_exCompany, m_exInsurance, m_exOwner, m_exDefault, m_exLien, m_exDealer, m_exGeneralGUI})
        e->setTable(nullptr);
}

TdmDDV* TdmDDV::current()
{
    return g_current;
}

TCDVEncBase* TdmDDV::cebDMD() const
{
    TdmDataDictionary* dictionary = TdmDataDictionary::current();
    return dictionary ? &dictionary->cebDMD() : nullptr;
}

TCDV* TdmDDV::makeEngine(const char* name, const QString& hintSet)
{
    auto* e = new TCDV(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setCDVScheme(m_scheme.get());
    e->setComboList(m_comboItems.get());
    e->setActive(false);
    e->setValidateOnActive(false);
    e->setOverrideZIP(true);
    e->setOverrideVIN(false);
    if (!hintSet.isEmpty())
        e->setHintSet(hintSet);
    e->setOnZipExplosion([](TCDV&, const QString& zip, QStringList& city, QString& state, QString& county, int& index) {
        ExplodeZIP(zip, city, state, county, index);
    });
    return e;
}

void TdmDDV::ExplodeVIN(const QString& vin, QStringList& values)
{
    if (!m_vinHost)
        m_vinHost = std::make_unique<VinExplosionHost>(VinExplosionHost::clientFactory(
            app().TblsPath(), TFormActiveVinExplosion::choiceFromSetting(app().VINDecoder()), m_gateway));
    m_vinHost->ExplodeVIN(vin, values);
}

void TdmDDV::setGateway(TGateway* gateway)
{
    if (gateway == m_gateway)
        return;
    m_gateway = gateway;
    m_vinHost.reset();
}

void TdmDDV::setComboQueryFile(const QString& fileName)
{
    if (m_comboItems->QueryFileName() != fileName)
        m_comboItems->setQueryFileName(fileName);
}

void TdmDDV::customize(QObject* window, const QString& section)
{
    TCDV& e = *m_exGeneralGUI;
    e.setActive(true);
    e.AttachWindow(window);
    e.ExecuteSection(section);
}

} // namespace raz
