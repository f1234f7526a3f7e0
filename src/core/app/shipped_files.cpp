#include "app/shipped_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace raz {

ShippedFiles::ShippedFiles(QString exeDir) : m_exeDir(std::move(exeDir))
{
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
    for (const QString& dir : dirs)
        if (QFileInfo::exists(dir + name))
            return dir + name;
    return dirs.first() + name;
}

bool ShippedFiles::exists(const QString& name) const
{
    return QFileInfo::exists(path(name));
}

} // namespace raz
