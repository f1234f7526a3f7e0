#include "acct_fixture.h"

#include "accounting/adp_recovery.h"
#include "accounting/adp_reply_values.h"
#include "accounting/adp_request.h"
#include "imports/deal_scrambler.h"
#include "imports/dm_import.h"
#include "support/cli_process.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace raz::test {
namespace {

TEST(AdpReplyValues, NamesAgesAndConversions)
{
    const struct {
        const char* text;
        const char *last, *suffix, *first, *middle, *type;
    } names[] = {
        {"SMITH JR, JOHN A", "SMITH", "JR", "JOHN", "A", "I"},
        {"  VAN  , ELLEN MARIE ANN ", "VAN", "", "ELLEN", "MARIE ANN", "I"},
        {"CROSSROADS PLUMBING LLC", "CROSSROADS PLUMBING LLC", "", "", "", "C"},
        {"DOE,", "DOE", "", "", "", "C"},
    };
    for (const auto& n : names) {
        const AdpReplyValues::Name s = AdpReplyValues::splitName(QString::fromLatin1(n.text));
        EXPECT_EQ(s.last, QLatin1String(n.last)) << n.text;
        EXPECT_EQ(s.suffix, QLatin1String(n.suffix)) << n.text;
        EXPECT_EQ(s.first, QLatin1String(n.first)) << n.text;
        EXPECT_EQ(s.middle, QLatin1String(n.middle)) << n.text;
        EXPECT_EQ(s.type(), QLatin1String(n.type)) << n.text;
    }
    // deriveNames rewrites Deal_Name1 to last name plus suffix and fills the first and middle
    // names. Deal_Name gets the buyer type I. Deal_CoBuyer comes out C because no co-buyer name
    // was set. An age of 0 gives back the reference date itself in the given format.
    AdpReplyValues v;
    v.setValue(QStringLiteral("Deal_Name1"), QStringLiteral("SMITH JR, JOHN A"));
    v.setValue(QStringLiteral("Deal_Age"), QStringLiteral("0"));
    v.deriveNames(QDate(2026, 12, 13), QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(v.value(QStringLiteral("Deal_Name1")), QStringLiteral("SMITH JR"));
    EXPECT_EQ(v.value(QStringLiteral("Deal_FirstName")), QStringLiteral("JOHN"));
    EXPECT_EQ(v.value(QStringLiteral("Deal_MiddleName")), QStringLiteral("A"));
    EXPECT_EQ(v.value(QStringLiteral("Deal_Name")), QStringLiteral("I"));
    EXPECT_EQ(v.value(QStringLiteral("Deal_CoBuyer")), QStringLiteral("C"));
    EXPECT_EQ(v.value(QStringLiteral("Deal_Age")), QStringLiteral("12/13/2026"));
    // Text that is not a whole number of zero or more (letters, a minus sign, or nothing) leaves
    // Deal_Age empty instead of a date.
    for (const char* age : {"3x", "-1", ""}) {
        v.setValue(QStringLiteral("Deal_Age"), QLatin1String(age));
        v.deriveNames(QDate(2026, 12, 13), QStringLiteral("MM/dd/yyyy"));
        EXPECT_TRUE(v.value(QStringLiteral("Deal_Age")).isEmpty()) << age;
    }

    // The letter picks the conversion. D gives a four-digit year and d a two-digit year, and an
    // already formatted date passes through. N drops the decimal point but fails on letters,
    // giving empty output and ok false. A pads to two decimals. S strips punctuation but keeps
    // blanks. s and C pass text through. Empty N input still succeeds.
    const struct {
        char type;
        const char *in, *out;
        bool ok;
    } conversions[] = {
        {'D', "2026-12-01", "12/01/2026", true}, {'d', "2026-12-01", "12/01/26", true}, {'D', "12/01/2026", "12/01/2026", true},
        {'N', "12.345", "12345", true},          {'N', "12a", "", false},              {'A', "24500.5", "24500.50", true},
        {'S', "O'BRIEN-SMITH, #2 (A.B.)", "OBRIENSMITH 2 AB", true}, {'s', "A,B", "A,B", true}, {'C', "x-y", "x-y", true},
        {'N', "", "", true},
    };
    for (const auto& c : conversions) {
        bool ok = false;
        // ok starts false on every row, so a row expecting true proves that convert sets it.
        EXPECT_EQ(AdpReplyValues::convert(QChar(c.type), QLatin1String(c.in), &ok), QLatin1String(c.out)) << c.type << c.in;
        EXPECT_EQ(ok, c.ok) << c.type << c.in;
    }

    // The dealer reply: the first two characters of each HostItemID name its Contents.
    AdpReplyValues dealer;
    // The key is built from the HostItemID's leading "01". The run of blanks inside Contents
    // collapses to one. The Other element is not stored.
    ASSERT_TRUE(dealer.readDealer("<R><PRIVLIBFinanceInsurance><HostItemID>01*DNA</HostItemID><Other>x</Other>"
                                  "<Contents>DEMO  MOTORS</Contents></PRIVLIBFinanceInsurance></R>"));
    EXPECT_EQ(dealer.value(QStringLiteral("Dealer_HostItemID_01_Contents")), QStringLiteral("DEMO MOTORS"));
    EXPECT_FALSE(dealer.values().contains(QStringLiteral("Other")));
}

TEST(AdpRequest, LinesEndWithCrLfAndTheRequestWithEtx)
{
    const QByteArray r = AdpRequest::setQuery({QStringLiteral("MOX"), QStringLiteral("VLKDL"), QStringLiteral("P<1>")},
                                              QStringLiteral("VehicleSales"), QStringLiteral("NEW"),
                                              AdpRequest::dealSelection(QStringLiteral("D1")));
    // The request ends with CR LF after the closing tag and then the single ETX byte 0x03.
    EXPECT_TRUE(r.endsWith("</eoapi:Request>\r\n\x03"));
    // chopped(1) removes the ETX before splitting, so only CR LF line ends remain to check.
    const QList<QByteArray> lines = r.chopped(1).split('\n');
    EXPECT_EQ(lines.size(), 17); // 16 lines and the empty rest after the last CR LF
    // Every piece except the empty one after the final LF must still end in the CR.
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    // The password and the selection are XML-escaped: < and > become &lt; and &gt;, and the quotes
    // around the deal number become &quot;.
    EXPECT_TRUE(r.contains("<Password>P&lt;1&gt;</Password>\r\n"));
    EXPECT_TRUE(r.contains("<Selection>WITH ID = &quot;D1&quot; ||1</Selection>\r\n"));
    // A deal number is refused if it contains a quote, is empty, contains a blank, is sixteen
    // characters long, or contains a semicolon. A seven-character letter-and-digit number such as
    // D100101 passes.
    for (const char* bad : {"D1\"", "", "D 1", "ABCDEFGHIJKLMNOP", "D1;"})
        EXPECT_FALSE(AdpRequest::isDealNumber(QLatin1String(bad))) << bad;
    EXPECT_TRUE(AdpRequest::isDealNumber(QStringLiteral("D100101")));
}

class AdpRecoveryTest : public AcctPostingTest {
protected:
    // The base fixture is set up before anything here uses app() or host(). Only the host address
    // and port are given, and later tests replace just the port.
    void SetUp() override
    {
        AcctPostingTest::SetUp();
        app().setImportDir(importDir.path());
        recovery.OpenTables();
        recovery.setSettings({{QStringLiteral("HostDmsIpAddress"), QStringLiteral("127.0.0.1")},
                              {QStringLiteral("PortNumber"), QString::number(host().dmsPort())}});
    }
    // Tears down in the reverse order of SetUp: the recovery's tables close before the base
    // fixture goes.
    void TearDown() override
    {
        recovery.CloseTables();
        AcctPostingTest::TearDown();
    }
    // Runs one recovery pass and returns deal number mapped to status string. The keys are the
    // numbers as deals() reports them, which the first test shows upper-cased from "d100107".
    QMap<QString, QString> recover(const QStringList& numbers)
    {
        for (const QString& n : numbers)
            EXPECT_TRUE(recovery.addDeal(n)) << n.toStdString();
        recovery.RecoverDeals();
        QMap<QString, QString> out;
        for (const auto& [n, s] : recovery.deals())
            out.insert(n, s);
        return out;
    }
    // Returns an empty string when no file exists for the number. apply takes the file's own name
    // as well as its bytes, so the path must match the one the file was written under.
    QString dealFile(const QString& number)
    {
        QFile f(QDir(importDir.path()).filePath(number + QStringLiteral(".adp")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const DealScrambler s(DealScrambler::keysFrom(TdmdImport::dealFileKeyAddend(), TdmdImport::dealFileKey()));
        return QString::fromUtf8(s.apply(f.readAll(), f.fileName()));
    }
    QTemporaryDir importDir;
    TAdpRecovery recovery;
};

TEST_F(AdpRecoveryTest, DealsAreFoundGroupByGroupAndWrittenAsDealFiles)
{
    // Groups are searched in the order they are added. D100107 is expected to be found only in
    // USED, after missing in NEW.
    recovery.addGroup(QStringLiteral("NEW"));
    recovery.addGroup(QStringLiteral("USED"));
    // A lower-case number and one the host does not know are mixed in, to show upper-casing and
    // the NotFound status in the same run.
    const QMap<QString, QString> status =
        recover({QStringLiteral("d100107"), QStringLiteral("D100103"), QStringLiteral("D100104"), QStringLiteral("X999")});
    EXPECT_EQ(status.value(QStringLiteral("D100107")), TAdpRecovery::Recovered) << "found only in the second group";
    EXPECT_EQ(status.value(QStringLiteral("D100103")), TAdpRecovery::Recovered);
    EXPECT_EQ(status.value(QStringLiteral("D100104")), TAdpRecovery::Recovered);
    EXPECT_EQ(status.value(QStringLiteral("X999")), TAdpRecovery::NotFound);

    const QString smith = dealFile(QStringLiteral("D100107"));
    // The file is one header line and one data line joined by CR LF with no trailing line break,
    // so the split yields exactly two pieces.
    const QStringList lines = smith.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2) << smith.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"DEAL-NUMBER\",")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"D100107\","))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"SMITH\""))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"08/21/1995\""))) << "ISO dates become MM/DD/YYYY";
    EXPECT_FALSE(lines[1].contains(QStringLiteral(",,"))) << "every value is quoted";
    // The co-buyer's customer reply came; the lease's lessor is its lienholder, asked once.
    EXPECT_TRUE(QFile::exists(app().HlinkPath() + QStringLiteral("XML_CoOwner_Reply.xml")));
    EXPECT_FALSE(QFile::exists(app().HlinkPath() + QStringLiteral("XML_Lessor_Reply.txt")));
    EXPECT_FALSE(QFile::exists(app().HlinkPath() + QStringLiteral("XML_Last_Request.xml"))) << "it holds the server password";

    // The import road reads the recovered file like any ADP export.
    app().setImportExtension(QStringLiteral("ADP"));
    // Imports the single recovered file through the same CLI that reads ADP exports. Success means
    // exit code 0 and output that starts with the deal number and a tab.
    const CliResult imported = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                                      {QStringLiteral("import"), QStringLiteral("--cmf"), QString::fromLatin1(Cmf), QStringLiteral("--all"),
                                       QDir(importDir.path()).filePath(QStringLiteral("D100107.adp"))},
                                      appRoot->path());
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString() << imported.out.toStdString();
    EXPECT_TRUE(imported.out.startsWith(QStringLiteral("D100107\t"))) << imported.out.toStdString() << imported.err.toStdString();
}

TEST_F(AdpRecoveryTest, NoGroupsNoConnectionAndShortReplies)
{
    // No groups: every deal says so, after the connection was opened.
    EXPECT_EQ(recover({QStringLiteral("D100101"), QStringLiteral("D100102")}).values(),
              (QList<QString>{TAdpRecovery::NoGroups, TAdpRecovery::NoGroups}));
    recovery.CloseTables();

    // A group the deals are not in: short replies never count as found.
    recovery.addGroup(QStringLiteral("BODYSHOP"));
    EXPECT_EQ(recover({QStringLiteral("D100101")}).value(QStringLiteral("D100101")), TAdpRecovery::NotFound);
    recovery.CloseTables();

    // Nobody listening: the message, and the rows keep their status.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    recovery.setSettings({{QStringLiteral("PortNumber"), QString::number(port)}});
    prompt.clear();
    // A failed connection leaves the deal Unsent instead of NotFound.
    EXPECT_EQ(recover({QStringLiteral("D100101")}).value(QStringLiteral("D100101")), TAdpRecovery::Unsent);
    EXPECT_TRUE(prompt.texts().contains(QStringLiteral("Could not connect to Host DMS IP Address 127.0.0.1")))
        << prompt.texts().join('\n').toStdString();
    prompt.clear();
    // addDeal refuses a number that isDealNumber would reject, here one with a quote and blanks.
    EXPECT_FALSE(recovery.addDeal(QStringLiteral("D1\" OR 1")));
}

TEST_F(AdpRecoveryTest, CliRecoversDeals)
{
    const QString raz = QStringLiteral(RAZ_BIN_DIR "/raz-cli");
    const QString cmf = QString::fromLatin1(Cmf);
    // setup stores the CMF, the host:port pair and both groups for the recover command that
    // follows.
    const CliResult setup = runCli(raz, {QStringLiteral("adp"), QStringLiteral("setup"), QStringLiteral("--cmf"), cmf, QStringLiteral("--dms"),
                                         QStringLiteral("127.0.0.1:%1").arg(host().dmsPort()), QStringLiteral("--group"), QStringLiteral("NEW"),
                                         QStringLiteral("--group"), QStringLiteral("USED")},
                                   appRoot->path());
    ASSERT_EQ(setup.exitCode, 0) << setup.err.toStdString();
    const CliResult r = runCli(raz, {QStringLiteral("adp"), QStringLiteral("recover"), QStringLiteral("--cmf"), cmf, QStringLiteral("D100105"),
                                     QStringLiteral("NOPE1")},
                               appRoot->path());
    // Exit code 1 means the run finished but at least one deal was not found. Each deal prints its
    // number, a tab and its status text.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("D100105\tRegistration deal successfully recovered\nNOPE1\tRegistration deal was not found in any ADP group\n"))
        << r.err.toStdString();
    // A malformed deal number makes the command exit with 2 before any recovery happens.
    EXPECT_EQ(runCli(raz, {QStringLiteral("adp"), QStringLiteral("recover"), QStringLiteral("--cmf"), cmf, QStringLiteral("D1;X")},
                     appRoot->path()).exitCode, 2);
}

} // namespace
} // namespace raz::test
