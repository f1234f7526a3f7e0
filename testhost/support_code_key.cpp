/*
 * Returns the support code key as bytes. The key is the host's own setting when that is set, or
 * else the Project/SupportCodeKey value of data/RAZ.ini in the program's directory. A file that
 * cannot be opened and a missing or empty key both throw RazError, so a caller never receives an
 * empty key.
 */
#include "support_code_key.h"

#include "host_store.h"

#include "app/ini_document.h"
#include "app/raz_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace raz::testhost {

QByteArray supportCodeKey(const HostStore& store)
{
    const QString own = store.setting(QStringLiteral("support_code_key"));
    if (!own.isEmpty())
        return own.toUtf8();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/RAZ.ini"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Cannot read %1 for the support code key").arg(path));
    IniDocument ini;
    ini.parse(QString::fromUtf8(file.readAll()), path);
    const QString key = ini.value(QStringLiteral("Project"), QStringLiteral("SupportCodeKey")).value_or(QString());
    if (key.isEmpty())
        throw RazError(QStringLiteral("No SupportCodeKey in %1").arg(path));
    return key.toUtf8();
}

} // namespace raz::testhost
