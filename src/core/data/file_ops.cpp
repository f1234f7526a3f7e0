/*
 * Finds files regardless of the case of their names and moves files over existing targets.
 * retireUpdateFile combines the two: it removes any earlier ".old" copy found by a case-blind
 * lookup, then renames the update file through moveFileReplacing.
 */
#include "data/file_ops.h"

#include "app/raz_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace raz {

QString findFileNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // The exact spelling is tried first, so the folder listing is read only when that lookup
    // misses.
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

void moveFileReplacing(const QString& from, const QString& to)
{
    if (QFile::rename(from, to))
        return;
    // A second rename is attempted only when the first one failed and the target exists and could
    // be deleted.
    if (QFileInfo::exists(to) && QFile::remove(to) && QFile::rename(from, to))
        return;
    throw RazError(QStringLiteral("Unable to rename %1 to %2").arg(from, to));
}

void retireUpdateFile(const QString& path)
{
    const QFileInfo info(path);
    const QString old = info.dir().filePath(info.completeBaseName() + QStringLiteral(".old"));
    // Any earlier ".old" of the same name goes first, whatever its spelling.
    const QString earlier = findFileNoCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".old"));
    if (!earlier.isEmpty())
        QFile::remove(earlier);
    moveFileReplacing(path, old);
}

} // namespace raz
