#pragma once

#include <QString>

namespace raz {

class TMoxIniFile;

// Where the host link reaches the host, which certificate it trusts, and the
// proxy values the web-service calls use. Kept in the station settings, section
// "HOSTLINK"; the proxy password lives apart in a file only the owner can read.
struct HostLinkSettings {
    static inline const QString Section = QStringLiteral("HOSTLINK");
    static inline const QString ProxySecretFile = QStringLiteral("HOSTLINK.KEY");

    QString address = QStringLiteral("127.0.0.1");
    int port = 8443;
    QString certificatePath; // the host's certificate (PEM); nothing else is trusted
    int timeoutSeconds = 30;
    bool useProxyServer = false;
    QString proxyServer;
    int proxyPort = 0;
    QString proxyUser;
    QString proxyPassword;

    static HostLinkSettings read(const TMoxIniFile& station, const QString& proxySecretPath);
    void write(TMoxIniFile& station, const QString& proxySecretPath) const;

    // The station's settings through the application object.
    static HostLinkSettings load();
    void save() const;
};

} // namespace raz
