#include "upkeep/repair_run.h"

#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "upkeep/table_repair.h"

namespace raz {

TRepairRun::Result TRepairRun::repairCompany(int companyId, bool overnight)
{
    ZAZAVizavidivav& a = app();
    const QString folder = TdmDataDictionary::companyFolder(companyId);
    if (overnight)
        a.WriteLog(2, TLogFile::MarkerI, true, QString(),
                   QStringLiteral("Doing table maintenance for %1").arg(company().NameById(companyId)));
    Result r;
    // No connection of the program may hold the file while it is repaired: an
    // attachment of its own is let go, and while it is the company database
    // that database is bound to an empty folder.
    TDatabase& db = TDatabase::instance();
    const QString bound = db.folder(QString::fromLatin1(TDatabase::dbCompany));
    const bool rebind = bound == TDatabase::normalizeFolder(folder);
    if (rebind)
        db.bind(QString::fromLatin1(TDatabase::dbCompany), a.TempPath() + QStringLiteral("repairing/"));
    else
        db.release(db.schemaForFolder(folder));
    try {
        TTableRepair repair;
        repair.setAltSourceDirectory(a.BasePath());
        repair.setSourceDirectory(folder);
        repair.setRepairTempPath(folder + QStringLiteral("Repair"));
        r.ok = repair.FixAll();
        r.actions = repair.actions();
        r.errors = repair.errors();
    } catch (const RazError& e) {
        r.ok = false;
        r.errors << e.text();
    }
    if (rebind)
        db.bind(QString::fromLatin1(TDatabase::dbCompany), bound);
    if (!r.ok)
        for (const QString& e : r.errors)
            a.LogError(e, QStringLiteral("Table maintenance"));
    a.WriteLog(2, TLogFile::MarkerI, true, QString(), QStringLiteral("Table maintenance complete."));
    return r;
}

} // namespace raz
