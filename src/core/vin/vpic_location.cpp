/*
 * Finds the vPIC database the decoder opens. It tries, in turn, an environment override, a tables
 * folder, the installed data package and the per-user cache, and returns the first that applies.
 */
#include "vin/vpic_location.h"

#include "app/install_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace raz {

QString VpicLocation::fileName()
{
    return QStringLiteral("vpic.lite.db");
}

QString VpicLocation::databasePath(const QString& tablesFolder)
{
    // A set RAZ_VPIC_DB is returned without checking that the file exists; only the later
    // candidates are tested.
    const QString fromEnvironment = qEnvironmentVariable("RAZ_VPIC_DB");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (!tablesFolder.isEmpty()) {
        const QString inTables = QDir(tablesFolder).filePath(fileName());
        if (QFileInfo::exists(inTables))
            return inTables;
    }
    if (QCoreApplication::instance()) {
        const QString packaged = InstallLayout(QCoreApplication::applicationDirPath()).packagedVpic(fileName());
        if (QFileInfo::exists(packaged))
            return packaged;
    }
    // The cache path is returned whether or not a file is there, so the result is never empty.
    return QDir(cacheFolder()).filePath(fileName());
}

QString VpicLocation::cacheFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".cache"));
    return QDir(base).filePath(QStringLiteral("raz/vpic"));
}

} // namespace raz
