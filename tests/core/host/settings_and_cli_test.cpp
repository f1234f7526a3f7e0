/*
 * Tests the host link from two sides. HostLinkSettings are written to the station INI file while
 * the proxy password goes to a separate key file, and then read back. The raz-cli binary is run
 * against the fixture's test host to store the host settings and then log in. The login run must
 * print the user's display name, or exit with the host's refusal, and the passwords must stay out
 * of the log.
 */
#include "host_fixture.h"

#include "app/mox_ini_file.h"
#include "support/cli_process.h"

#include <QFile>

namespace raz::test {
namespace {

TEST(HostLinkSettingsTest, RoundTripKeepsTheProxyPasswordOutOfTheStationFile)
{
    TempRoot root;
    TMoxIniFile station(root.file(QStringLiteral("RACONFIG.INI")));
    const QString secretPath = root.file(QStringLiteral("HOSTLINK.KEY"));

    // Reading from an empty root falls back to the values of a default-constructed
    // HostLinkSettings.
    EXPECT_EQ(HostLinkSettings::read(station, secretPath).port, HostLinkSettings().port) << "defaults when unset";

    HostLinkSettings s;
    s.address = QStringLiteral("127.0.0.1");
    s.port = 9443;
    s.certificatePath = root.file(QStringLiteral("host.pem"));
    s.timeoutSeconds = 12;
    s.useProxyServer = true;
    s.proxyServer = QStringLiteral("proxy.example");
    s.proxyPort = 3128;
    s.proxyUser = QStringLiteral("dealer");
    s.proxyPassword = QStringLiteral("Pr0xy!pw");
    s.write(station, secretPath);

    // A fresh TMoxIniFile reads the file again from disk, so the round trip proves that write
    // persisted the values, not just cached them.
    const HostLinkSettings back = HostLinkSettings::read(TMoxIniFile(root.file(QStringLiteral("RACONFIG.INI"))), secretPath);
    EXPECT_EQ(back.port, 9443);
    EXPECT_EQ(back.certificatePath, s.certificatePath);
    EXPECT_EQ(back.timeoutSeconds, 12);
    EXPECT_TRUE(back.useProxyServer);
    EXPECT_EQ(back.proxyServer, s.proxyServer);
    EXPECT_EQ(back.proxyPort, 3128);
    EXPECT_EQ(back.proxyUser, s.proxyUser);
    EXPECT_EQ(back.proxyPassword, s.proxyPassword);

    EXPECT_FALSE(root.read(QStringLiteral("RACONFIG.INI")).contains("Pr0xy!pw"));
    // The key file must grant no read permission to group or others.
    EXPECT_EQ(QFile(secretPath).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Writing with an empty password removes the key file instead of leaving an empty one.
    s.proxyPassword.clear();
    s.write(station, secretPath);
    EXPECT_FALSE(QFile::exists(secretPath)) << "no password, no file";
}

class CliLoginTest : public HostLinkTest {
protected:
    using Result = CliResult;
    Result cli(const QStringList& args, const QByteArray& input = {})
    {
        // Runs the built raz-cli with the fixture root and feeds the given bytes on standard
        // input.
        return runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, root.path(), input);
    }
};

TEST_F(CliLoginTest, LoginPrintsTheDisplayNameOrTheHostsRefusal)
{
    // The host settings must be stored first, since both logins below depend on the address, port
    // and certificate of the fixture's host.
    const Result set = cli({QStringLiteral("host"), QStringLiteral("set"), QStringLiteral("--address"), QStringLiteral("127.0.0.1"),
                            QStringLiteral("--port"), QString::number(host().port()), QStringLiteral("--certificate"),
                            host().certificatePath()});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();

    // The password is given on standard input, not as an argument.
    const Result ok = cli({QStringLiteral("login"), QStringLiteral("--cmf"), QStringLiteral("DEMO01"), QStringLiteral("--user"),
                           QStringLiteral("clerk1")},
                          "train1\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, QStringLiteral("Demo Clerk\n"));

    const Result refused = cli({QStringLiteral("login"), QStringLiteral("--cmf"), QStringLiteral("DEMO01"),
                                QStringLiteral("--user"), QStringLiteral("clerk1")},
                               "guess12\n");
    // A refusal exits with 1, writes nothing to stdout, and reports the host's own message on
    // stderr behind the raz-cli prefix.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_EQ(refused.err, QStringLiteral("raz-cli: Invalid User ID or Password.\n"));

    // The log records each request path and its status, but neither password typed above.
    const QByteArray log = root.read(QStringLiteral("LOGS/HostLink.log"));
    EXPECT_TRUE(log.contains("/v1/signon -> 200"));
    EXPECT_FALSE(log.contains("train1"));
    EXPECT_FALSE(log.contains("guess12"));
}

} // namespace
} // namespace raz::test
