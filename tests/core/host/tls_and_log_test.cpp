/*
 * Checks that the host link accepts only the host's own certificate, refuses to connect without a
 * usable one, and keeps secrets out of the communications log. It also checks that the transport
 * refuses answers larger than its cap. The certificate cases use a second test host with its own
 * key next to the fixture's host. The log test drives sign-on, token, ticket, terminal, password
 * update and reset, then reads the log once: every endpoint must appear and none of the values
 * may.
 */
#include "host_fixture.h"

#include <QFile>

namespace raz::test {
namespace {

class TlsAndLogTest : public HostLinkTest {};

TEST_F(TlsAndLogTest, AHostWithAnotherCertificateIsRefusedBeforeTheRequest)
{
    // Another test host has a key and certificate of its own.
    TestHostProcess stranger(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), {});
    const QString user = newUser();

    HostLinkSettings settings = host().linkSettings();
    // Our host's address with the stranger's certificate: the connection must fail before the
    // password is sent.
    settings.certificatePath = stranger.certificatePath();
    auto link = makeLink(settings);
    EXPECT_FALSE(signOn(*link, user, Password)) << "the right password must not get through";
    EXPECT_TRUE(link->lastMessage().contains(QStringLiteral("does not match"))) << link->lastMessage().toStdString();
    // The text in lastMessage was also shown to the user.
    EXPECT_TRUE(prompt.saw(link->lastMessage()));

    // And the other way round: the stranger's port with our certificate.
    settings = stranger.linkSettings();
    settings.certificatePath = host().certificatePath();
    // The demo clerk is used because the user made above exists only on the fixture's host.
    EXPECT_FALSE(signOn(*makeLink(settings), QStringLiteral("CLERK1"), QStringLiteral("train1")));
}

TEST_F(TlsAndLogTest, NoUsableCertificateMeansNoConnection)
{
    root.write(QStringLiteral("garbage.pem"), "-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n");
    // An empty path, a file that does not exist, and a PEM whose body is not base64; each must
    // fail with a message about the certificate.
    const QString cases[] = {QString(), root.file(QStringLiteral("missing.pem")), root.file(QStringLiteral("garbage.pem"))};
    for (const QString& path : cases) {
        HostLinkSettings settings = host().linkSettings();
        settings.certificatePath = path;
        auto link = makeLink(settings);
        EXPECT_FALSE(signOn(*link, QStringLiteral("CLERK1"), QStringLiteral("train1"))) << path.toStdString();
        EXPECT_TRUE(link->lastMessage().contains(QStringLiteral("certificate"))) << link->lastMessage().toStdString();
    }
}

TEST_F(TlsAndLogTest, TheCommunicationsLogHoldsNoSecrets)
{
    const QString user = newUser();
    auto link = makeLink();
    ASSERT_TRUE(signOn(*link, user, Password));
    // A refused sign-on on a second link puts a 401 exchange and a wrong password into the log.
    EXPECT_FALSE(signOn(*makeLink(), user, QStringLiteral("wrong99")));
    const QString token = link->HlinkGetToken(QString::fromLatin1(Cmf), QString(), user);
    const QString ticket = link->HlinkGetTicket(QStringLiteral("POLK"));
    // Gives the link a PCID, so that value can also be checked against the log.
    link->HlinkInitTerminal2(QString::fromLatin1(Cmf), QStringLiteral("RAZIN01000"));
    const QString pcid = link->HlinkPCID();
    dialogs.nextPasswordChange = THostLinkDialogs::PasswordChange{Password, QStringLiteral("upd8ed1"), QStringLiteral("upd8ed1")};
    ASSERT_EQ(link->HlinkMoxHostUpdatePw(QString::fromLatin1(Cmf), QString(), user), THostLink::UpdatePwDone);
    QString code;
    dialogs.answerReset = [&](const QString&) {
        // The last word of the first outbox line for this user, with full stops removed, is the
        // reset code.
        code = host().outbox(QString::fromLatin1(Cmf)).filter(user).value(0).section(QLatin1Char(' '), -1).remove(QLatin1Char('.'));
        return THostLinkDialogs::ResetConfirmation{code, QStringLiteral("reset99"), QStringLiteral("reset99")};
    };
    ASSERT_TRUE(link->HlinkMoxResetPassword(QStringLiteral("P"), QString::fromLatin1(Cmf), user, QString(), THostLink::RegistryKey));
    // Ends the sign-on, so the DELETE of the token is logged too.
    link->HlinkClearToken();
    // An empty value would make the contains checks below pass while proving nothing.
    for (const QString& value : {token, ticket, pcid, code})
        ASSERT_FALSE(value.isEmpty());

    QFile file(logPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    // Every exchange is there...
    for (const char* path : {"/v1/signon -> 200", "/v1/signon -> 401", "/v1/token -> 200", "/v1/tickets -> 200",
                             "/v1/terminal -> 200", "/v1/password/update -> 200", "/v1/password/reset/confirm -> 200",
                             "DELETE /v1/token -> 200"})
        EXPECT_TRUE(log.contains(QLatin1String(path))) << path;
    // ...but none of the secrets.
    for (const QString& secret : {Password, QStringLiteral("wrong99"), QStringLiteral("upd8ed1"),
                                  QStringLiteral("reset99"), token, ticket, pcid, code})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    // The machine field is logged masked as four stars.
    EXPECT_TRUE(log.contains(QStringLiteral("\"machine\":\"****\"")));
}

} // namespace
} // namespace raz::test

namespace raz::test {
namespace {

TEST_F(TlsAndLogTest, AnAnswerLargerThanTheCapIsNotRead)
{
    // A refused sign-on's answer is some tens of bytes: above a cap of 16 bytes.
    HostTransport transport(host().linkSettings(), nullptr);
    // The default cap is 64 MiB, which sizeText shows as "64 MB".
    EXPECT_EQ(transport.maxBodyBytes(), 64LL * 1024 * 1024);
    EXPECT_EQ(HostTransport::sizeText(transport.maxBodyBytes()), QStringLiteral("64 MB"));
    const QJsonObject body{{QStringLiteral("cmf"), QString::fromLatin1(Cmf)},
                           {QStringLiteral("user"), QStringLiteral("NOBODY")},
                           {QStringLiteral("password"), QStringLiteral("wrong99")}};
    // reached is true even though the sign-on is refused, so it reports that an answer came back,
    // not what the answer was.
    EXPECT_TRUE(transport.call("POST", QStringLiteral("/v1/signon"), &body).reached);
    transport.setMaxBodyBytes(16);
    const HostTransport::Reply capped = transport.call("POST", QStringLiteral("/v1/signon"), &body);
    // With a 16-byte cap the same answer is not read: reached is false, the body is empty and the
    // error names the cap.
    EXPECT_FALSE(capped.reached);
    EXPECT_TRUE(capped.body.isEmpty());
    EXPECT_EQ(capped.error, QStringLiteral("The host's answer is larger than 16 bytes; it was not read."));
}

} // namespace
} // namespace raz::test
