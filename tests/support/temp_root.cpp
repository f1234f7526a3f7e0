/*
 * The constructor throws when the temporary folder could not be made; write() creates missing
 * parent folders and truncates, and read() returns an empty array for a missing or unreadable
 * file.
 */
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace raz::test {

TempRoot::TempRoot()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void TempRoot::write(const QString& relative, const QByteArray& content) const
{
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + p.toStdString());
    f.write(content);
}

QByteArray TempRoot::read(const QString& relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace raz::test
