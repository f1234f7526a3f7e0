/*
 * Runs the shared start-up in the order the code needs. The shipped seeds are installed, then
 * dbTbls is bound so the dictionary can start on its tables. Next dbData is bound and empty or
 * NULL CompS1 values become "C". Then company() binds dbCompany, and dbTbls and dbBase are bound.
 */
#include "app/core_startup.h"

#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/seed_installer.h"

namespace raz {

TdmDataDictionary& startCore()
{
    auto& a = app();
    TSeedInstaller::install(a.shippedFile(QStringLiteral("tbls")), a.TblsPath(), a.UpdatesPath());

    auto& db = TDatabase::instance();
    db.bind(QStringLiteral("dbTbls"), a.TblsPath());
    auto* dictionary = new TdmDataDictionary(&a);
    dictionary->startUp();

    db.bind(QStringLiteral("dbData"), a.DataPath());
    const QString data = db.schema(QStringLiteral("dbData"));
    if (db.tableExists(data, QStringLiteral("Company")))
        db.exec(QStringLiteral("UPDATE %1.\"Company\" SET CompS1 = ? WHERE CompS1 IS NULL OR CompS1 = ?").arg(data),
                {QStringLiteral("C"), QStringLiteral("")});
    company(); // binds dbCompany to the active company's folder
    db.bind(QStringLiteral("dbTbls"), a.TblsPath());
    db.bind(QStringLiteral("dbBase"), a.BasePath());
    return *dictionary;
}

} // namespace raz
