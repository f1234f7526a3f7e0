/*
 * Builds and owns the maintenance data module that the windows share: one scheme and one combo
 * list, the validation engines, the datasets of the maintenance windows and their row rules. The
 * constructor wires these in order: engines first, then each query with its rules, the record
 * filter on the editable sets, and the hooks of the second company table. Last come the binding of
 * engines to their tables and the signal connections. A file-level pointer serves current(). The
 * destructor clears that pointer, posts or cancels pending edits and unbinds every engine.
 */
#include "maintenance/dm_ddv.h"

#include "app/app_events.h"
#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/insert_write.h"
#include "data/query.h"
#include "data/table.h"
#include "maintenance/explode_zip.h"
#include "maintenance/maintenance_row_rules.h"
#include "data/encrypted_columns.h"
#include "transactions/standalone_process.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_query.h"
#include "validation/company_map_translate.h"
#include "validation/cdv_scheme.h"
#include "vin/vin_explosion_host.h"

namespace raz {

namespace {
// Set at the end of each construction and cleared only by the module it points to.
TdmDDV* g_current = nullptr;
}

TdmDDV::TdmDDV(QObject* parent)
    : QObject(parent), m_scheme(std::make_unique<TCDVScheme>()), m_comboItems(std::make_unique<TCDVComboItemList>())
{
    setObjectName(QStringLiteral("dmDDV"));
    m_scheme->setProfileName(QStringLiteral("CDV_Profile.txt"));
    // Every engine from makeEngine points at this scheme and combo list, so the profile and query
    // file set here hold for all of them.
    m_comboItems->setCDVScheme(m_scheme.get());

    m_exCompany = makeEngine("ExCompany", QStringLiteral("frmCompanyMaint HINTS"));
    m_exInsurance = makeEngine("exInsurance", QStringLiteral("frmInsuranceMaint HINTS"));
    m_exOwner = makeEngine("exOwner", QStringLiteral("frmOwnerMaint HINTS"));
    m_exDefault = makeEngine("exDefault", QStringLiteral("frmRegEntry HINTS"));
    m_exLien = makeEngine("exLien", QStringLiteral("frmLienMaint HINTS"));
    m_exDealer = makeEngine("exDealer", QString());
    m_exGeneralGUI = makeEngine("exGeneralGUI", QString());
    // The general engine only runs customisation sections, so the ZIP handler that makeEngine gave
    // it is removed again.
    m_exGeneralGUI->setOnZipExplosion({});
    m_exGeneralGUI->setUIMode(true);
    m_exDefault->setOnVINExplosion([this](TCDV&, const QString& vin, QStringList& values) { ExplodeVIN(vin, values); });
    m_exCompany->setOnMapTranslate([](TCDV&, const QString& map, QString& value) { value = companyMapTranslate(map, value); });

    m_rowRules = new TMaintenanceRowRules(this);
    m_qryCompany = new TQuery(QString::fromLatin1(TDatabase::dbData), QStringLiteral("select * from company.db"), this);
    m_qryCompany->setObjectName(QStringLiteral("qryCompany"));
    m_rowRules->installCompany(*m_qryCompany, m_exCompany);
    m_qryCompany->open();
    // The combo-list file follows the company type of the signed-on company.
    setComboQueryFile(TStandaloneProcess::queryFileFor(company().CompType()));
    m_exCompany->setTable(m_qryCompany);

    m_qryLien = makeQuery("qryLien", TDatabase::dbData, QStringLiteral("select * from Lien.db order by Name"));
    m_rowRules->installLien(*m_qryLien);
    m_qryOwner = makeQuery("qryOwner", TDatabase::dbData, QStringLiteral("select * from Owner.db order by Name"));
    m_rowRules->installOwner(*m_qryOwner);
    m_qryInsCo = makeQuery("qryInsCo", TDatabase::dbData, QStringLiteral("select * from InsCo.db"));
    m_rowRules->installInsurance(*m_qryInsCo);
    m_qryDealer = makeQuery("qryDealer", TDatabase::dbData, QStringLiteral("select * from Dealer.db"));
    m_rowRules->installDealer(*m_qryDealer);
    m_qryMake = makeQuery("qryMake", TDatabase::dbData,
                          QStringLiteral("select shortname as code, FullName as description from make"));
    m_qryDefault = new TCDVQuery(this);
    m_qryDefault->setObjectName(QStringLiteral("qryDefault"));
    m_qryDefault->setDatabaseName(QString::fromLatin1(TDatabase::dbCompany));
    m_qryDefault->setSql(QStringLiteral("select * from Defaults.db"));
    // Registration columns are stored encrypted; the encryption object comes from the dictionary
    // module, and cebDMD gives null when that module does not exist yet.
    m_qryDefault->setEncryptFields(encryptedcolumns::registration());
    m_qryDefault->setEncBase(cebDMD());
    m_rowRules->installDefaults(*m_qryDefault);
    // Only these five editable sets take the record filter; the company query, the lookups and the
    // sticker query are never filtered.
    for (TDataSet* ds : {static_cast<TDataSet*>(m_qryLien), static_cast<TDataSet*>(m_qryOwner),
                         static_cast<TDataSet*>(m_qryInsCo), static_cast<TDataSet*>(m_qryDealer),
                         static_cast<TDataSet*>(m_qryDefault)})
        installFilter(*ds);

    m_qryBody = makeQuery("qryBody", TDatabase::dbTbls, QString());
    m_qryBody->setSqlLines({QStringLiteral("select code, description, sortorder from lookup"),
                            QStringLiteral("  where tablename = 'BODY'"), QStringLiteral("  order by sortorder, description")});
    m_qryTransType = makeQuery("qryTransType", TDatabase::dbTbls,
                               QStringLiteral("select * from lookup where tablename = 'TRANSTYPE' and FLAG1 like :comptype "
                                              "order by sortorder"));
    // The pattern matches every FLAG1 that contains L; a caller may set another comptype before
    // opening.
    m_qryTransType->setParam(QStringLiteral("comptype"), QStringLiteral("%L%"));
    m_qryCompanyType = makeQuery("qryCompanyType", TDatabase::dbTbls,
                                 QStringLiteral("select * from lookup where tablename = 'COTYPE' order by sortorder"));
    m_qrySticker = makeQuery("qrySticker", TDatabase::dbData, QString());
    m_qrySticker->setSqlLines({QStringLiteral("select min(serial) "), QStringLiteral("from inventory I, Inventorydetails IDS"),
                               QStringLiteral("where I.tagtype = '306'"), QStringLiteral("and I.id = IDS.masterid"),
                               QStringLiteral("and IDS.stat = 'A' ")});

    m_dbCompanyHid = new TTable(QString::fromLatin1(TDatabase::dbData), QStringLiteral("Company.db"), this);
    m_dbCompanyHid->setObjectName(QStringLiteral("dbCompanyHid"));
    m_dbCompanyHid->setAfterInsert([](TDataSet& ds) {
        ds.fieldByName(QStringLiteral("UseAutoControl"))->setValue(true);
        ds.fieldByName(QStringLiteral("MaxPrice"))->setAsString(QStringLiteral("9999900"));
    });
    // The Id is read as the current highest plus one at write time; for example, a maximum of 7
    // gives 8, and an empty table (null maximum, toInt 0) gives 1.
    setOnInsertWrite(*m_dbCompanyHid, [](TDataSet& ds) {
        const QVariant highest = TDatabase::instance().scalar(QStringLiteral("select max(Id) from ") +
                                                              TDatabase::instance().schema(QStringLiteral("dbData")) +
                                                              QStringLiteral(".\"Company\""));
        ds.fieldByName(QStringLiteral("Id"))->setValue(highest.toInt() + 1);
    });
    m_dbCompanyHid->setBeforeDelete([](TDataSet& ds) {
        // The check applies only when the signed-on company has a positive Id; SilentAbort cancels
        // the delete after the error box has told the user.
        if (ds.fieldByName(QStringLiteral("Id"))->asInteger() == company().Id() && company().Id() > 0) {
            Prompt::current().error(QStringLiteral("Active company may not be deleted."));
            throw SilentAbort();
        }
    });
    m_dbCompanyHid->setAfterOpen([](TDataSet& ds) { SetEditMasks(ds); });

    // Each maintenance engine keeps its window's table.
    m_exLien->setTable(m_qryLien);
    m_exOwner->setTable(m_qryOwner);
    m_exInsurance->setTable(m_qryInsCo);
    m_exDealer->setTable(m_qryDealer);
    m_exDefault->setTable(m_qryDefault);
    // A deleted company's folder is moved aside, not erased.
    connect(m_rowRules, &TMaintenanceRowRules::companyDeleted, this, [](int id) { TCompany::deleteFolder(id); });
    // A sign-on can bind another company's folder, so the templates query is reopened there.
    connect(&TAppEvents::instance(), &TAppEvents::signOnCompleted, this, &TdmDDV::companyChanged);
    g_current = this;
}

TQuery* TdmDDV::makeQuery(const char* name, const char* database, const QString& sql)
{
    auto* q = new TQuery(QString::fromLatin1(database), sql, this);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

void TdmDDV::installFilter(TDataSet& dataset)
{
    // The predicate reads m_filter at call time, so setRecordFilter only has to toggle each set's
    // Filtered flag.
    dataset.setOnFilterRecord([this](TDataSet& ds) { return m_filter.accepts(ds); });
    // Filtering reads every row: it is switched on only while a filter is set,
    // so a large list opens with its row keys alone.
    dataset.setFiltered(m_filter.active());
    // Kept so that setRecordFilter can switch every filtered set at once.
    m_filteredSets << &dataset;
}

void TdmDDV::setRecordFilter(const QString& field, const QString& text)
{
    m_filter.field = field;
    m_filter.text = text;
    // Only the Filtered flag changes here; rows already fetched are checked again only after a
    // reopen or refresh.
    for (TDataSet* ds : std::as_const(m_filteredSets))
        ds->setFiltered(m_filter.active());
}

QList<TDataSet*> TdmDDV::datasets() const
{
    // Every dataset the module owns; the destructor walks this list to settle pending edits.
    return {m_qryCompany, m_qryLien,  m_qryOwner,       m_qryInsCo,   m_qryDealer,      m_qryMake,
            m_qryDefault, m_qryBody,  m_qryTransType,   m_qryCompanyType, m_qrySticker, m_dbCompanyHid};
}

void TdmDDV::companyChanged()
{
    // Only the templates live in the company's folder.
    TCDVQuery& q = *m_qryDefault;
    // A closed templates query stays closed and reads the new company's folder when it is next
    // opened.
    if (!q.active())
        return;
    // Runs before the close, while the query still works on the old folder.
    SafeBrowse(q);
    q.close();
    q.open();
}

TdmDDV::~TdmDDV()
{
    if (g_current == this)
        g_current = nullptr;
    // Rows keyed but not yet saved are kept.
    for (TDataSet* ds : datasets()) {
        // A failed post discards the edit, so no exception escapes the destructor.
        if (ds->active() && ds->inEditMode()) {
            try {
                ds->post();
            } catch (...) {
                ds->cancel();
            }
        }
    }
    // Unbinds every engine before the Qt children are destroyed, so none is left holding a freed
    // dataset.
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
    // Null while no dictionary module exists; qryDefault then gets no encryption object.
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
    // Every engine gets the ZIP handler here; the constructor removes it again from exGeneralGUI.
    e->setOnZipExplosion([](TCDV&, const QString& zip, QStringList& city, QString& state, QString& county, int& index) {
        ExplodeZIP(zip, city, state, county, index);
    });
    return e;
}

void TdmDDV::ExplodeVIN(const QString& vin, QStringList& values)
{
    // The decoder host is made on the first VIN with the current gateway; if making it throws,
    // m_vinHost stays empty and the next VIN tries again.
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
    // Dropping the host makes the next VIN build a decoder that uses the new gateway.
    m_vinHost.reset();
}

void TdmDDV::setComboQueryFile(const QString& fileName)
{
    // The list is set only when the file name actually changes.
    if (m_comboItems->QueryFileName() != fileName)
        m_comboItems->setQueryFileName(fileName);
}

void TdmDDV::customize(QObject* window, const QString& section)
{
    TCDV& e = *m_exGeneralGUI;
    // One engine serves every window, so each call activates it and binds it to this window before
    // the section runs.
    e.setActive(true);
    e.AttachWindow(window);
    e.ExecuteSection(section);
}

} // namespace raz
