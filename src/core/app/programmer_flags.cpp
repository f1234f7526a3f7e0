/*
 * Reads one developer switch afresh on each call, through a read-only store over programmer.ini in
 * the executable's folder.
 */
#include "app/programmer_flags.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"

#include <QFileInfo>

namespace raz {

bool programmerFlag(const QString& key)
{
    if (!ZAZAVizavidivav::exists())
        return false;
    const QString path = app().ExePath() + QStringLiteral("programmer.ini");
    if (!QFileInfo::exists(path))
        return false;
    const QString value = TMoxIniFile(path, true).readText(key, QString(), QStringLiteral("CONFIG"));
    // Only the first character decides: "yes" and "True" are on, and an empty value is off.
    return !value.isEmpty() && QStringLiteral("TtYy").contains(value[0]);
}

} // namespace raz
