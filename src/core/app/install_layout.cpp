/*
 * Derives file paths from the executable's folder, trying the folder beside the executable before
 * the installed prefix layout. The constructor makes the folder end in "/" so every path here is
 * formed by plain concatenation.
 */
#include "app/install_layout.h"

#include <QDir>
#include <QFileInfo>

namespace raz {

InstallLayout::InstallLayout(QString exeDir) : m_exeDir(std::move(exeDir))
{
    if (!m_exeDir.isEmpty() && !m_exeDir.endsWith(QLatin1Char('/')))
        m_exeDir += QLatin1Char('/');
}

QString InstallLayout::docFile(const QString& name) const
{
    for (const QString& dir : {m_exeDir + QStringLiteral("doc/"),
                               QDir::cleanPath(m_exeDir + QStringLiteral("../share/doc/raz")) + QLatin1Char('/')}) {
        if (QFileInfo::exists(dir + name))
            return dir + name;
    }
    return {};
}

QStringList InstallLayout::pluginFolders() const
{
#ifdef RAZ_LIB_TRIPLET
    // RAZ_LIB_TRIPLET must be a string literal, joined to the path at compile time.
    const QString lib = QStringLiteral("../lib/" RAZ_LIB_TRIPLET "/raz/plugins");
#else
    const QString lib = QStringLiteral("../lib/raz/plugins");
#endif
    return {m_exeDir + QStringLiteral("plugins/"), QDir::cleanPath(m_exeDir + lib) + QLatin1Char('/')};
}

QString InstallLayout::packagedVpic(const QString& fileName) const
{
    // The path is returned whether or not the file exists.
    return QDir::cleanPath(m_exeDir + QStringLiteral("../share/raz/vpic/") + fileName);
}

} // namespace raz
