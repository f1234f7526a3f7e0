/*
 * Installs dataset event handlers that give new rows of the maintenance tables their defaults and
 * record numbers, and keep every company paired with a dealer row whose Id is the company's Id
 * negated. Record numbers come from one TNextIdCounter per table, run in the insert-write hook so
 * the count happens inside the post. The company handlers also run the engine check before
 * posting, reload the current company after it, and remove the mirror and emit companyDeleted
 * before a delete.
 */
#include "maintenance/maintenance_row_rules.h"

#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/insert_write.h"
#include "validation/cdv.h"

namespace raz {

namespace {

// A missing column is skipped silently rather than raising.
void set(TDataSet& ds, const char* column, const QVariant& value)
{
    if (TField* f = ds.findField(QString::fromLatin1(column)))
        f->setValue(value);
}

// The dealer table in the data database, schema-qualified.
QString dealerTable()
{
    TDatabase& db = TDatabase::instance();
    return db.schema(QStringLiteral("dbData")) + QStringLiteral(".\"Dealer\"");
}

} // namespace

TMaintenanceRowRules::TMaintenanceRowRules(QObject* parent)
    : QObject(parent),
      m_owner(QStringLiteral("dbData"), QStringLiteral("select max(id) from owner.db")),
      m_insurance(QStringLiteral("dbData"), QStringLiteral("select max(id) from InsCo.db")),
      m_company(QStringLiteral("dbData"), QStringLiteral("select max(id) from Company.db")),
      m_defaults(QStringLiteral("dbCompany"), QStringLiteral("select max(id) from Defaults.db")),
      m_lien(QStringLiteral("dbData"), QStringLiteral("select max(id) from Lien.db")),
      m_dealer(QStringLiteral("dbData"), QStringLiteral("select max(id) from dealer.db"))
{
}

void TMaintenanceRowRules::installOwner(TDataSet& owner)
{
    owner.setOnNewRecord([](TDataSet& ds) {
        // Salvage dealers keep business owners with the salvage indicator.
        if (company().TypeNumber() == 3) {
            set(ds, "OwnerType", QStringLiteral("C"));
            set(ds, "SalvageInd", QStringLiteral("P"));
        }
        set(ds, "Migration", QStringLiteral("Y"));
    });
    setOnInsertWrite(owner, [this](TDataSet& ds) { set(ds, "ID", m_owner.next()); });
    // Migration is set again before each post, so edited rows are marked as well as new ones.
    owner.setBeforePost([](TDataSet& ds) { set(ds, "Migration", QStringLiteral("Y")); });
}

void TMaintenanceRowRules::installLien(TDataSet& lien)
{
    lien.setAfterInsert([](TDataSet& ds) { set(ds, "private", true); });
    setOnInsertWrite(lien, [this](TDataSet& ds) { set(ds, "ID", m_lien.next()); });
    lien.setBeforePost([](TDataSet& ds) { set(ds, "Migration", QStringLiteral("Y")); });
}

void TMaintenanceRowRules::installInsurance(TDataSet& insurance)
{
    setOnInsertWrite(insurance, [this](TDataSet& ds) { set(ds, "ID", m_insurance.next()); });
}

void TMaintenanceRowRules::installDealer(TDataSet& dealer)
{
    setOnInsertWrite(dealer, [this](TDataSet& ds) { set(ds, "ID", m_dealer.next()); });
}

void TMaintenanceRowRules::installDefaults(TDataSet& defaults)
{
    defaults.setAfterInsert([](TDataSet& ds) {
        set(ds, "EmisInspInd", QStringLiteral("N"));
        set(ds, "OwnCheck", QStringLiteral("N"));
    });
    setOnInsertWrite(defaults, [this](TDataSet& ds) { set(ds, "ID", m_defaults.next()); });
}

void TMaintenanceRowRules::installCompany(TDataSet& companyRows, TCDV* exCompany)
{
    // Kept in a QPointer, so once the engine object is destroyed the check before posting is
    // skipped.
    m_exCompany = exCompany;
    companyRows.setAfterInsert([](TDataSet& ds) {
        const ProjectSettings& project = app().project();
        set(ds, "UseAutoControl", project.AlwaysUseAutoControl && app().hasRegistration());
        set(ds, "UseInqAutoControl", project.AlwaysUseAutoControl && app().hasInquiry());
        set(ds, "MaxPrice", QStringLiteral("9999900"));
        set(ds, "CompS1", QStringLiteral("C"));
    });
    // The number and the dealer mirror row are taken with the row's write, so
    // a company is never left without its mirror nor two share a number.
    setOnInsertWrite(companyRows, [this](TDataSet& ds) {
        // For company Id 7 a dealer row with Id -7 is inserted only if absent, then mirrorCompany
        // fills its Name and Number.
        const int id = m_company.next();
        set(ds, "ID", id);
        TDatabase& db = TDatabase::instance();
        if (!db.scalar(QStringLiteral("select Id from ") + dealerTable() + QStringLiteral(" where Id = ?"), {-id}).isValid())
            db.exec(QStringLiteral("insert into ") + dealerTable() + QStringLiteral(" (Id) values (?)"), {-id});
        mirrorCompany(ds);
    });
    companyRows.setBeforePost([this](TDataSet& ds) {
        // The window shows the engine's error list; the post just does not happen.
        if (m_exCompany && m_exCompany->enabled() && !m_exCompany->GetErrors()) {
            // The edit is cancelled before throwing; SafeBrowse catches SilentAbort without
            // showing a message.
            ds.cancel();
            throw SilentAbort();
        }
        // New rows were mirrored during the insert write, so only edits refresh the mirror here.
        if (ds.state() == TDataSet::State::Edit)
            mirrorCompany(ds);
    });
    companyRows.setAfterPost([](TDataSet& ds) {
        const int id = ds.fieldByName(QStringLiteral("Id"))->asInteger();
        // Reloads the global company only when the posted row is the one currently loaded.
        if (id != 0 && id == company().Id())
            company().Load(id);
    });
    companyRows.setBeforeDelete([this](TDataSet& ds) {
        const int id = ds.fieldByName(QStringLiteral("Id"))->asInteger();
        // The mirror row is deleted first, before the row's own delete proceeds.
        TDatabase::instance().exec(QStringLiteral("delete from ") + dealerTable() + QStringLiteral(" where Id = ?"), {-id});
        Q_EMIT companyDeleted(id);
    });
}

void TMaintenanceRowRules::mirrorCompany(TDataSet& ds)
{
    const int id = ds.fieldByName(QStringLiteral("Id"))->asInteger();
    // Name1 and Name2 are joined by a space and trimmed, so "Acme" with an empty Name2 gives
    // "Acme"; DMVCode becomes the dealer Number.
    const QString name = (ds.fieldByName(QStringLiteral("Name1"))->asString().trimmed() + QLatin1Char(' ') +
                          ds.fieldByName(QStringLiteral("Name2"))->asString())
                             .trimmed();
    TDatabase::instance().exec(QStringLiteral("update ") + dealerTable() + QStringLiteral(" set Name = ?, Number = ? where Id = ?"),
                               {name, ds.fieldByName(QStringLiteral("DMVCode"))->asString(), -id});
}

} // namespace raz
