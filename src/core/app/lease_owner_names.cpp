/*
 * Runs one UPDATE per company that has a database file in its data folder and sums the rows
 * changed. Each company's folder is attached as a schema, its Regt table updated when present, and
 * the schema released; an error is logged under "Sign-on" and the loop goes on with the next
 * company.
 */
#include "app/lease_owner_names.h"

#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace raz {

int TLeaseOwnerNames::Migrate()
{
    auto& db = TDatabase::instance();
    int changed = 0;
    for (const auto& [name, id] : company().List()) {
        const QString folder = app().DataPath() + QStringLiteral("Company ") + QString::number(id) + QLatin1Char('/');
        // Companies without a database file are skipped without opening anything.
        if (!QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(TDatabase::FileName))))
            continue;
        QString schema;
        try {
            schema = db.schemaForFolder(folder);
            if (db.tableExists(schema, QStringLiteral("Regt"))) {
                // The WHERE leaves out rows whose owner names already match, so numRowsAffected
                // counts only rows really changed and a second run changes none.
                QSqlQuery q = db.exec(QStringLiteral("UPDATE %1.\"Regt\" SET Own1LastName = InsAgent, Own1FirstName = LeaseFirstName"
                                                     " WHERE PlateTagCode = 'L' AND OwnCheck = 'Y'"
                                                     " AND (Own1LastName IS NOT InsAgent OR Own1FirstName IS NOT LeaseFirstName)")
                                          .arg(schema));
                changed += q.numRowsAffected();
            }
        } catch (const RazError& e) {
            app().LogError(QStringLiteral("Lessee names of company %1 not moved to owner 1: %2").arg(name, e.text()),
                           QStringLiteral("Sign-on"));
        }
        // A folder attached for this alone is let go again (a bound one stays).
        if (!schema.isEmpty())
            db.release(schema);
    }
    return changed;
}

} // namespace raz
