#pragma once

#include "host_fixture.h"

#include "host/cache_values.h"
#include "host/gateway.h"

#include <QFile>

namespace raz::test {

// A signed-on user of its own per test, the sign-on values handed to the
// gateway's cache as the client's sign-on does, and a gateway over the link
// that writes to the test's communications log.
class GatewayTest : public HostLinkTest {
protected:
    void SetUp() override { TCacheValues::instance().clear(); }
    void TearDown() override { TCacheValues::instance().clear(); }

    void signOnGateway(const GatewaySettings& settings = GatewaySettings())
    {
        user = newUser();
        link = makeLink();
        ASSERT_TRUE(signOn(*link, user, Password));
        TCacheValues::instance().signOn(QStringLiteral("IN"), QString::fromLatin1(Cmf), 1800, Password,
                                        THostLink::RegistryKey, user, QStringLiteral("RAZIN01000"));
        gateway = std::make_unique<TGateway>(*link, settings, logPath());
    }

    // How many requests "METHOD PATH" the communications log holds.
    int logged(const QString& request) const
    {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count((request + QStringLiteral(" -> ")).toUtf8()));
    }
    QByteArray logText() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Ends every live ticket at the host.
    void expireTickets() { host().run({QStringLiteral("ticket"), QStringLiteral("expire")}); }

    // Sets a host setting for the rest of the test.
    using SettingScope = ScopedHostSetting;

    QString user;
    std::unique_ptr<THostLink> link;
    std::unique_ptr<TGateway> gateway;
};

} // namespace raz::test
