/*
 * Runs the shared test host's web services end to end through the gateway, the two VIN decoders,
 * the ATC hand-over and the command-line tool. Most tests sign the gateway on first and then call
 * a service. They check the parameters the gateway fills and the side effects: host log entries,
 * scripted prompt messages, files written for reports, and pages fetched back over HTTPS.
 * WebCliTest adds a runner for the built raz-cli binary, so the same gateway path is also checked
 * from the command line.
 */
#include "gateway_fixture.h"

#include "../vin/vpic_test_support.h"

#include "host/atc_hand_over.h"
#include "host/atc_params.h"
#include "host/nmvtis_params.h"
#include "support/cli_process.h"
#include "vin/vin_check.h"
#include "vin/vin_explosion_host.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTimer>

namespace raz::test {
namespace {

// The labelled VINs the local decoder finds valid, at most count of them.
QStringList labelledVins(int count)
{
    // Read straight from the source tree, so the list follows the checked-in CSV rather than
    // anything the host serves.
    QFile f(QStringLiteral(RAZ_SOURCE_DIR "/tests/core/vin/data/vins.csv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList vins;
    while (!f.atEnd() && vins.size() < count) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const QString vin = line.section(QLatin1Char(','), 0, 0);
        // Comment rows and the header row (first column "vin") are skipped, and only VINs whose
        // check digit passes are kept. The loop stops as soon as count are kept, so a file with
        // 100 passing rows and count 40 yields exactly 40.
        if (!line.startsWith(QLatin1Char('#')) && vin != QLatin1String("vin") && vinCheckDigitPassed(vin))
            vins << vin;
    }
    return vins;
}

// Adds two readers that check output outside the gateway: an HTTPS page fetch from the test host
// and PDF text extraction.
class WebServicesTest : public GatewayTest {
protected:
    // The page at an address of the host, read as a browser would.
    struct Page {
        // Stays 0 when the reply carries no HTTP status, for example when nothing answered before
        // the timeout.
        int status = 0;
        QString contentType;
        QString text;
    };
    Page fetch(const QString& address)
    {
        // A fresh manager for each call, so fetches share no cookies or connections.
        QNetworkAccessManager network;
        // Bypasses any proxy from the environment, so requests to the local host address go to it
        // directly.
        network.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request{QUrl(address)};
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // setCaCertificates replaces the CA list, so only the host's own certificate is trusted
        // and its certificate validates.
        tls.setCaCertificates(QSslCertificate::fromPath(host().certificatePath()));
        request.setSslConfiguration(tls);
        // Declared after network, so the reply is destroyed before the manager that created it.
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Caps the wait at 10 seconds. If the timer fires first, the fields are read from whatever
        // has arrived by then.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->header(QNetworkRequest::ContentTypeHeader).toString(), QString::fromUtf8(reply->readAll())};
    }

    // The text of a PDF file as pdftotext (poppler) reads it.
    static QString pdfText(const QString& path)
    {
        QProcess p;
        // -layout keeps the page's column arrangement, and "-" sends the text to standard output
        // instead of a file.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // A failed start, a 30-second timeout or a nonzero exit all give an empty string, so each
        // later contains check fails visibly.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Decodes the same labelled VINs locally and through the gateway's web-backed decoder, and
// requires identical output lines for each VIN the local decoder marks valid.
TEST_F(WebServicesTest, VintelligenceAgreesWithTheLocalDecoder)
{
    RAZ_SKIP_WITHOUT_VPIC();
    signOnGateway();
    VinExplosionHost local(VinExplosionHost::standardFactory(QString(), TFormActiveVinExplosion::Choice::Local));
    VinExplosionHost web(VinExplosionHost::standardFactory(QString(), TFormActiveVinExplosion::Choice::WebBacked,
                                                           nullptr, gateway.get()));
    // Reads up to 40 VINs and requires at least 30, so a shrunken data file fails here instead of
    // making the comparison meaningless.
    const QStringList vins = labelledVins(40);
    ASSERT_GE(vins.size(), 30);
    int compared = 0;
    for (const QString& vin : vins) {
        QStringList expected;
        QStringList got;
        local.ExplodeVIN(vin, expected);
        web.ExplodeVIN(vin, got);
        // Only VINs the local decoder marks VALID=TRUE are compared. Every VIN is still sent,
        // which is why the log check below counts vins.size() rather than compared.
        if (!expected.contains(QStringLiteral("VALID=TRUE")))
            continue;
        EXPECT_EQ(got, expected) << vin.toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 30);
    // One logged POST per VIN sent: with 40 VINs read, exactly 40 entries are expected.
    EXPECT_EQ(logged(QStringLiteral("POST /v1/ws/vintelligence")), vins.size());
    // No Error prompt may have been raised at any point during the run.
    for (const ScriptedPrompt::Said& said : prompt.said())
        EXPECT_NE(said.kind, Prompt::Kind::Error) << said.text.toStdString();
}

// Asks for a PDF title history of a known VIN and checks the PDF's text holds that vehicle's
// records and not another's. It then checks that an unknown VIN leaves no report.
TEST_F(WebServicesTest, NmvtisSendsTheVehiclesTitleHistoryAsAPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup installs it";
    signOnGateway();
    TNMVTISParams p(root.path());
    gateway->fillNMVTIS(p);
    // fillNMVTIS must put the default settings' token marker into the request.
    EXPECT_EQ(p.Token, GatewaySettings().nmvtisTokenMarker);
    p.VIN = QStringLiteral("2GNFLHE31F6290159");
    p.ReportFormat = QStringLiteral("PDF");
    ASSERT_TRUE(gateway->NMVTIS(p)) << p.Message.toStdString();
    EXPECT_EQ(p.ResultCode, QStringLiteral("0000"));
    ASSERT_TRUE(p.ReportReady());

    QFile file(p.reportPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first five bytes must be the PDF file signature.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    file.close();
    const QString text = pdfText(p.reportPath());
    // Each listed value must appear in the extracted text. On failure the whole text is printed to
    // show what the PDF held.
    for (const char* expected : {"2GNFLHE31F6290159", "2015 CHEVROLET EQUINOX", "T5104229", "S7100583", "19R004417",
                                 "SALVAGE", "FLOOD", "REBUILT", "41,877 mi", "Midwest Mutual Insurance",
                                 "Total loss: flood damage", "09/03/2017", "Demo Motors (DEMO01)"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // This is a different VIN, also used by the CLI test; its data must not appear in this report.
    EXPECT_FALSE(text.contains(QStringLiteral("2HKRW2H86LH213098"))) << "another vehicle's history";

    // The log carries the report by its size only.
    EXPECT_TRUE(logText().contains("\"report\":\"<")) << "the report is logged by size";

    // A VIN the registry does not know: no report, and the file of the last one is gone.
    TNMVTISParams unknown(root.path());
    gateway->fillNMVTIS(unknown);
    unknown.VIN = QStringLiteral("1M8GDM9AXKP042788");
    EXPECT_FALSE(gateway->NMVTIS(unknown));
    EXPECT_EQ(unknown.Status, QStringLiteral("1"));
    EXPECT_FALSE(unknown.ReportReady());
    // Both requests are built on root.path(), so this path names the file the first request wrote.
    // The failed request must have removed it rather than left the earlier report behind.
    EXPECT_FALSE(QFile::exists(unknown.reportPath()));
    EXPECT_EQ(unknown.Message, QStringLiteral("No title records on file for VIN 1M8GDM9AXKP042788."));
    EXPECT_TRUE(prompt.said().isEmpty()) << "the inquiry shows NMVTIS messages itself";
}

// Lists the host's vehicles through its CLI, one tab-separated line each with the VIN first. At
// least 6 must exist, and each must pass the check digit and have a non-empty history.
TEST_F(WebServicesTest, TheRegistrysVinsAreRealVins)
{
    const QStringList lines = QString::fromUtf8(host().run({QStringLiteral("vehicle"), QStringLiteral("list")}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6);
    for (const QString& line : lines) {
        const QString vin = line.section(QLatin1Char('\t'), 0, 0);
        EXPECT_TRUE(vinCheckDigitPassed(vin)) << vin.toStdString();
        EXPECT_FALSE(host().run({QStringLiteral("vehicle"), QStringLiteral("history"), QStringLiteral("--vin"), vin}).isEmpty())
            << vin.toStdString() << " has a history";
    }
}

TEST_F(WebServicesTest, NmvtisRefusesARequestWithoutTheMarker)
{
    // Signs on with a marker that differs from the default settings' marker, so the request must
    // fail authentication and yield no report.
    GatewaySettings other;
    other.nmvtisTokenMarker = QStringLiteral("SOMEOTHERMARKERTEXTOFTWENTY");
    signOnGateway(other);
    TNMVTISParams p(root.path());
    gateway->fillNMVTIS(p);
    p.VIN = QStringLiteral("2GNFLHE31F6290159");
    EXPECT_FALSE(gateway->NMVTIS(p));
    EXPECT_TRUE(p.Message.startsWith(QStringLiteral("Failed to authenticate"))) << p.Message.toStdString();
    EXPECT_FALSE(p.ReportReady());
}

TEST_F(WebServicesTest, SendToAtcOpensAPageThatShowsTheDeal)
{
    signOnGateway();
    TATCParams p;
    gateway->fillATC(p);
    p.DealerData = QStringLiteral("Demo Motors");
    p.VIN = QStringLiteral("1C4PJMCBXKD279503");
    // The make carries HTML markup, so the page can be checked for escaping.
    p.DealText = QStringLiteral("{\"CustNo\":\"C-1001\", \"DealNo\":\"A0001\", \"DealType\":\"Title Only\", "
                                "\"VIN\":\"1C4PJMCBXKD279503\", \"VehicleMake\":\"<b>JEEP</b>\" }");
    ASSERT_TRUE(gateway->SendToATC(p)) << p.Message.toStdString() << p.ErrorMessage.toStdString();
    // The handed-out address must point at the local test host's own port under /atc/.
    ASSERT_TRUE(p.Address.startsWith(QStringLiteral("https://127.0.0.1:%1/atc/").arg(host().port())))
        << p.Address.toStdString();

    const Page page = fetch(p.Address);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.contentType.startsWith(QStringLiteral("text/html")));
    for (const char* expected : {"1C4PJMCBXKD279503", "C-1001", "A0001", "Title Only", "Demo Motors (DEMO01)"})
        EXPECT_TRUE(page.text.contains(QString::fromLatin1(expected))) << expected;
    // The markup must come back escaped as text, and the raw tag must never appear.
    EXPECT_TRUE(page.text.contains(QStringLiteral("&lt;b&gt;JEEP&lt;/b&gt;"))) << "deal values are shown as text";
    EXPECT_FALSE(page.text.contains(QStringLiteral("<b>JEEP")));

    // Appending a single character to the handed-out address must give 404.
    EXPECT_EQ(fetch(p.Address + QStringLiteral("x")).status, 404) << "only the address handed out opens the page";

    // A deal that is no JSON object is refused with the service's own error text, not an error box.
    TATCParams bad;
    gateway->fillATC(bad);
    // Truncated JSON that cannot parse as an object.
    bad.DealText = QStringLiteral("{\"CustNo\": ");
    EXPECT_FALSE(gateway->SendToATC(bad));
    EXPECT_TRUE(bad.Address.isEmpty());
    // The refusal is reported through ErrorMessage, which names the 'deal' field, and no prompt is
    // raised.
    EXPECT_TRUE(bad.ErrorMessage.contains(QStringLiteral("'deal'"))) << bad.ErrorMessage.toStdString();
    EXPECT_TRUE(prompt.said().isEmpty());
}

TEST_F(WebServicesTest, AtcRefusesAnotherApplicationIdentifier)
{
    signOnGateway();
    TATCParams p;
    gateway->fillATC(p);
    // Sends the production identifier taken from default settings. The host refuses it with Status
    // 1, no address and a fixed error text.
    p.ApplicationId = GatewaySettings().atcApplicationIdProduction;
    EXPECT_FALSE(gateway->SSOInATC(p));
    EXPECT_EQ(p.Status, QStringLiteral("1"));
    EXPECT_TRUE(p.Address.isEmpty());
    EXPECT_EQ(p.ErrorMessage, QStringLiteral("The ATC application identifier is not known to this host."));
}

// Runs ATCHandOver::run with an opener that records addresses instead of launching anything,
// covering three cases: a deal send, an account link and a refusal.
TEST_F(WebServicesTest, TheHandOverOpensTheAddressOrShowsTheServicesMessages)
{
    signOnGateway();
    QList<QUrl> opened;
    // Records each address and reports success for it.
    const ATCHandOver::Opener record = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    TATCParams send;
    send.DealText = QStringLiteral("{\"DealNo\":\"A0002\"}");
    EXPECT_TRUE(ATCHandOver::run(*gateway, send, record));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).scheme(), QStringLiteral("https"));
    EXPECT_EQ(fetch(opened.at(0).toString()).status, 200);
    // Exactly one send request must be logged.
    EXPECT_TRUE(logged(QStringLiteral("POST /v1/ws/atc/send")) == 1);

    // Linking an account: no address, the service's note is shown.
    TATCParams link;
    link.ATCCustomerName = QStringLiteral("Demo Motors ATC");
    link.ATCUserName = QStringLiteral("demoatc");
    link.ATCPassword = QStringLiteral("Atc!Secret9");
    // With only account credentials set, run returns false and opens nothing. The service's
    // InfoMessage is shown once, as Information.
    EXPECT_FALSE(ATCHandOver::run(*gateway, link, record));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(link.Status, QStringLiteral("0"));
    ASSERT_EQ(prompt.said().size(), 1);
    EXPECT_EQ(prompt.said().at(0).kind, Prompt::Kind::Information);
    EXPECT_EQ(prompt.said().at(0).text, link.InfoMessage);

    // A refusal: its error text, nothing opened.
    prompt.clear();
    GatewaySettings production;
    // This gateway's test identifier becomes the production one, which the host refused above. The
    // gateway is built on the same link as the fixture's.
    production.atcApplicationIdTest = production.atcApplicationIdProduction;
    TGateway other(*this->link, production, logPath());
    TATCParams refused;
    // An empty request is enough, since the identifier alone is refused.
    EXPECT_FALSE(ATCHandOver::run(other, refused, record));
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(prompt.said().size(), 1);
    EXPECT_EQ(prompt.said().at(0).kind, Prompt::Kind::Error);
    EXPECT_EQ(prompt.said().at(0).text, QStringLiteral("The ATC application identifier is not known to this host."));
}

// Runs the built raz-cli binary, passing the fixture's root path and optional standard input.
class WebCliTest : public WebServicesTest {
protected:
    CliResult cli(const QStringList& args, const QByteArray& input = {})
    {
        return runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, root.path(), input);
    }
};

TEST_F(WebCliTest, VinDecodeWebGoesThroughTheGateway)
{
    RAZ_SKIP_WITHOUT_VPIC();
    // Points the CLI at this host's port and certificate. The later commands depend on that
    // setting.
    const CliResult set = cli({QStringLiteral("host"), QStringLiteral("set"), QStringLiteral("--port"),
                            QString::number(host().port()), QStringLiteral("--certificate"), host().certificatePath()});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();

    const QString vin = QStringLiteral("2HKRW2H86LH213098");
    const CliResult local = cli({QStringLiteral("vin"), QStringLiteral("decode"), vin, QStringLiteral("--decoder"),
                              QStringLiteral("local")});
    ASSERT_EQ(local.exitCode, 0) << local.err.toStdString();
    // The web decode signs on from the command line, with the password read as one line of
    // standard input.
    const CliResult web = cli({QStringLiteral("vin"), QStringLiteral("decode"), vin, QStringLiteral("--web"),
                            QStringLiteral("--cmf"), QStringLiteral("DEMO01"), QStringLiteral("--user"),
                            QStringLiteral("clerk1")},
                           "train1\n");
    EXPECT_EQ(web.exitCode, 0) << web.err.toStdString();
    // Web output must match the local decoder's output byte for byte.
    EXPECT_EQ(web.out, local.out);
    // The CLI's own host-link log under the root must show the request answered with 200.
    EXPECT_TRUE(root.read(QStringLiteral("LOGS/HostLink.log")).contains("/v1/ws/vintelligence -> 200"));

    // Without --cmf the web decode must exit nonzero and name the missing option.
    const CliResult unsigned_ = cli({QStringLiteral("vin"), QStringLiteral("decode"), vin, QStringLiteral("--web")});
    EXPECT_NE(unsigned_.exitCode, 0);
    EXPECT_TRUE(unsigned_.err.contains(QStringLiteral("--cmf"))) << unsigned_.err.toStdString();
}

} // namespace
} // namespace raz::test
