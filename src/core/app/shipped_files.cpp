/*
 * Resolves a shipped file name in the data folder beside the executable, then in the installed
 * share folder. In each folder, an exact name is tried before a name that differs only in case in
 * its last part.
 */
#include "app/shipped_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace raz {

ShippedFiles::ShippedFiles(QString exeDir) : m_exeDir(std::move(exeDir))
{
    // The slash lets folder paths join by plain concatenation. An empty exeDir stays empty, so
    // both folders are then relative to the working directory.
    if (!m_exeDir.isEmpty() && !m_exeDir.endsWith(QLatin1Char('/')))
        m_exeDir += QLatin1Char('/');
}

QStringList ShippedFiles::folders() const
{
    return {m_exeDir + QStringLiteral("data/"),
            QDir::cleanPath(m_exeDir + QStringLiteral("../share/raz/data")) + QLatin1Char('/')};
}

QString ShippedFiles::path(const QString& name) const
{
    const QStringList dirs = folders();
    for (const QString& dir : dirs) {
        if (QFileInfo::exists(dir + name))
            return dir + name;
        if (const QString found = foldedMatch(dir, name); !found.isEmpty())
            return dir + found;
    }
    // When nothing matches, the first folder's path is returned, so exists() reports false for it.
    return dirs.first() + name;
}

QString ShippedFiles::foldedMatch(const QString& dir, const QString& name)
{
    // Only the last part of a name may differ in case: "tbls/x.csv" looks in tbls/.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // For "tbls/x.csv", slash is 4, folder is dir + "tbls/" and leaf is "x.csv". With no slash,
    // lastIndexOf gives -1, so the folder is dir itself and the leaf is the whole name.
    const QString folder = dir + name.left(slash + 1);
    const QString leaf = name.mid(slash + 1);
    // A name ending in "/" has no leaf to compare.
    if (leaf.isEmpty())
        return {};
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(leaf, Qt::CaseInsensitive) == 0)
            return name.left(slash + 1) + entry;
    }
    return {};
}

bool ShippedFiles::exists(const QString& name) const
{
    return QFileInfo::exists(path(name));
}

} // namespace raz
