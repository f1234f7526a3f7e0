/*
 * Reads and writes the host link settings. Both verbs open the app and load the saved settings.
 * show prints them as Key=Value lines. set overwrites only the fields whose options are given,
 * validating ports and timeout as it goes, then saves and prints the result. Bad input throws
 * RazError before save is reached, so nothing is stored, and any first argument other than set or
 * show also throws.
 */
#include "cli/cli_app.h"

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "host/host_link_settings.h"

#include <QFileInfo>
#include <iostream>
#include <string>

namespace {

// Accepts only whole numbers from 1 to 65535. Input such as "0", "70000" or "abc" throws with the
// option's name in the message, e.g. "--proxy-port takes a port number from 1 to 65535".
int toPort(const QString& text, const QString& option)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw raz::RazError(QStringLiteral("--%1 takes a port number from 1 to 65535").arg(option));
    return port;
}

// The proxy password is printed as "****" when one is set and as nothing when it is empty, so its
// value never reaches the output.
void show(raz::cli::Invocation& inv, const raz::HostLinkSettings& s)
{
    inv.out << "Address=" << s.address << '\n'
            << "Port=" << s.port << '\n'
            << "Certificate=" << s.certificatePath << '\n'
            << "TimeOut=" << s.timeoutSeconds << '\n'
            << "UseProxyServer=" << (s.useProxyServer ? 1 : 0) << '\n'
            << "ProxyServer=" << s.proxyServer << '\n'
            << "ProxyPort=" << s.proxyPort << '\n'
            << "ProxyUser=" << s.proxyUser << '\n'
            << "ProxyPassword=" << (s.proxyPassword.isEmpty() ? QString() : QStringLiteral("****")) << '\n';
}

// raz-cli host set [--address A] [--port P] [--certificate FILE] [--timeout S]
//                  [--use-proxy yes|no] [--proxy-server H] [--proxy-port P] [--proxy-user U]
//                  [--proxy-password-stdin]
// raz-cli host show
int runHost(raz::cli::Invocation& inv)
{
    const QString action = inv.args.value(0);
    raz::cli::openApp(inv);
    raz::HostLinkSettings s = raz::HostLinkSettings::load();
    if (action == QLatin1String("show")) {
        show(inv, s);
        return 0;
    }
    if (action != QLatin1String("set"))
        throw raz::RazError(QStringLiteral("host takes set or show"));

    const QString address = inv.option(QStringLiteral("address"));
    if (!address.isEmpty())
        s.address = address;
    if (const QString port = inv.option(QStringLiteral("port")); !port.isEmpty())
        s.port = toPort(port, QStringLiteral("port"));
    // The certificate must name an existing file. It is stored as an absolute path, so the setting
    // does not depend on the working directory.
    if (const QString cert = inv.option(QStringLiteral("certificate")); !cert.isEmpty()) {
        const QFileInfo info(cert);
        if (!info.isFile())
            throw raz::RazError(QStringLiteral("No certificate file %1").arg(cert));
        s.certificatePath = info.absoluteFilePath();
    }
    // Timeout accepts whole seconds from 1 to 600; anything else throws.
    if (const QString t = inv.option(QStringLiteral("timeout")); !t.isEmpty()) {
        bool ok = false;
        s.timeoutSeconds = t.toInt(&ok);
        if (!ok || s.timeoutSeconds < 1 || s.timeoutSeconds > 600)
            throw raz::RazError(QStringLiteral("--timeout takes 1 to 600 seconds"));
    }
    // Only "yes" or "1" turn the proxy on, and any other non-empty value, "no" included, turns it
    // off. Leaving the option out keeps the saved choice.
    if (const QString use = inv.option(QStringLiteral("use-proxy")); !use.isEmpty())
        s.useProxyServer = use == QLatin1String("yes") || use == QLatin1String("1");
    if (const QString server = inv.option(QStringLiteral("proxy-server")); !server.isEmpty())
        s.proxyServer = server;
    if (const QString port = inv.option(QStringLiteral("proxy-port")); !port.isEmpty())
        s.proxyPort = toPort(port, QStringLiteral("proxy-port"));
    if (const QString user = inv.option(QStringLiteral("proxy-user")); !user.isEmpty())
        s.proxyUser = user;
    // The password is read from the first line of standard input and trimmed. An empty line, or no
    // input at all, clears the stored password.
    if (inv.flag(QStringLiteral("proxy-password-stdin"))) {
        std::string line;
        std::getline(std::cin, line);
        s.proxyPassword = QString::fromStdString(line).trimmed();
    }
    s.save();
    show(inv, s);
    return 0;
}

const bool registered = raz::cli::registerCommand(
    QStringLiteral("host"),
    QStringLiteral("set [--address A] [--port P] [--certificate FILE] [--timeout S] [--use-proxy yes|no] "
                   "[--proxy-server H] [--proxy-port P] [--proxy-user U] [--proxy-password-stdin] | show"),
    &runHost);

} // namespace
