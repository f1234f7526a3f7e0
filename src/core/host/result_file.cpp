/*
 * Deletes and writes the answer files of a web-service call, turning every failure into RazError.
 */
#include "host/result_file.h"

#include "app/raz_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace raz {

void ResultFile::remove(const QString& path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return;
    if (!QFile::remove(path))
        throw RazError(QStringLiteral("Cannot delete %1").arg(path));
}

void ResultFile::write(const QString& path, const QByteArray& content)
{
    if (path.isEmpty())
        throw RazError(QStringLiteral("No file to write the service's answer to."));
    // The parent folder is made first; mkpath's result is not checked, so a folder that cannot be
    // made shows up as the open failure below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // A short write or a failed commit also throws, and the uncommitted QSaveFile leaves the old
    // file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw RazError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace raz
