/*
 * Moves the host-link settings between the station configuration's Section and a separate proxy
 * secret file, so the proxy password never goes into the configuration itself. load and save bind
 * read and write to the application's StationConfig and to DataRoot() followed by ProxySecretFile.
 */
#include "host/host_link_settings.h"

#include "app/mox_ini_file.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"

#include <QFile>

namespace raz {

namespace {

QString proxySecretPathOfApp()
{
    return app().DataRoot() + HostLinkSettings::ProxySecretFile;
}

} // namespace

HostLinkSettings HostLinkSettings::read(const TMoxIniFile& station, const QString& proxySecretPath)
{
    // Address, port and time-out fall back to the values a new HostLinkSettings already holds; the
    // rest default to empty, zero or false.
    HostLinkSettings s;
    s.address = station.readText(QStringLiteral("Address"), s.address, Section);
    s.port = station.readInteger(QStringLiteral("Port"), s.port, Section);
    s.certificatePath = station.readText(QStringLiteral("Certificate"), QString(), Section);
    s.timeoutSeconds = station.readInteger(QStringLiteral("TimeOut"), s.timeoutSeconds, Section);
    s.useProxyServer = station.readFlag(QStringLiteral("UseProxyServer"), false, Section);
    s.proxyServer = station.readText(QStringLiteral("ProxyServer"), QString(), Section);
    s.proxyPort = station.readInteger(QStringLiteral("ProxyPort"), 0, Section);
    s.proxyUser = station.readText(QStringLiteral("ProxyUser"), QString(), Section);
    // A missing or unreadable secret file leaves the proxy password empty.
    QFile secret(proxySecretPath);
    if (secret.open(QIODevice::ReadOnly))
        s.proxyPassword = QString::fromUtf8(secret.readAll());
    return s;
}

void HostLinkSettings::write(TMoxIniFile& station, const QString& proxySecretPath) const
{
    station.writeText(QStringLiteral("Address"), address, Section);
    station.writeInteger(QStringLiteral("Port"), port, Section);
    station.writeText(QStringLiteral("Certificate"), certificatePath, Section);
    station.writeInteger(QStringLiteral("TimeOut"), timeoutSeconds, Section);
    station.writeFlag(QStringLiteral("UseProxyServer"), useProxyServer, Section);
    station.writeText(QStringLiteral("ProxyServer"), proxyServer, Section);
    station.writeInteger(QStringLiteral("ProxyPort"), proxyPort, Section);
    station.writeText(QStringLiteral("ProxyUser"), proxyUser, Section);
    // An empty password deletes the secret file, so a later read also yields empty.
    if (proxyPassword.isEmpty()) {
        QFile::remove(proxySecretPath);
        return;
    }
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile secret(proxySecretPath);
    // The permissions given to open apply only when the file is created, so setPermissions narrows
    // an existing file to owner read and write as well; any failure throws RazError.
    if (!secret.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly) || !secret.setPermissions(ownerOnly)
        || secret.write(proxyPassword.toUtf8()) < 0)
        throw RazError(QStringLiteral("Cannot write %1: %2").arg(proxySecretPath, secret.errorString()));
}

HostLinkSettings HostLinkSettings::load()
{
    return read(app().StationConfig(), proxySecretPathOfApp());
}

void HostLinkSettings::save() const
{
    write(app().StationConfig(), proxySecretPathOfApp());
}

} // namespace raz
