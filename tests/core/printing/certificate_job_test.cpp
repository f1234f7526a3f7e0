/*
 * Tests certificate printing from start to finish against the fixture's printer host. A
 * registration that the fixture adds is sent or printed through TCertificateJob, and the jobs the
 * host stores are read back with jobCount, waitForJobs, jobs and jobText. Each row from jobs() is
 * tab-separated, and its first column is the job id that jobText takes as an integer. Answers to
 * prompts come from a QueuedPrompt installed through ScopedPrompt, which records every question in
 * asked, or they are checked afterwards on the fixture's prompt. TPrinterLink is also tested on
 * its own for connection retries, status line reading and address splitting.
 */
#include "printing_fixture.h"

#include "printing/certificate_job.h"
#include "printing/document_printer.h"
#include "printing/printer_link.h"
#include "printing/printer_test.h"

#include "support/queued_prompt.h"

#include "data/query.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>

namespace raz::test {
namespace {

// Adds nothing to PrintingTest and only gives these tests their own suite name.
class CertificateJobTest : public PrintingTest {};

TEST_F(CertificateJobTest, AcceptedRegistrationPrintsItsCertificateAndNoReprintsAfterAPndr)
{
    setInventoryModel(QStringLiteral("D"));
    const QString control = nextControl("CJ");
    addRegistration(control);
    // This is the host's disposition for the one registration sent; with "A" the test expects the
    // certificate to print and the record to end as REGT with status T.
    transmissionDialogs.dispositions = {QStringLiteral("A")};
    TDocumentPrinter documents;
    // The job count is taken before sending so that waitForJobs can wait for exactly the two
    // certificate prints that the answers below lead to.
    const int before = jobCount();
    // The title application is due too: with no printer it is saved as a PDF
    // and the clerk told. No: the host is asked for a reprint and the
    // certificate prints again; then Yes.
    QueuedPrompt answers({Prompt::Ok, Prompt::No, Prompt::Yes});
    ScopedPrompt scope(&answers);
    // The transmission is built from the host, the application's settings, the dialogs holding the
    // disposition and the local document printer, so the title application and the certificate
    // both pass through objects this test controls.
    auto t = std::make_unique<TTransmission>(*dmHost, TransmissionSettings::fromApplication(), transmissionDialogs,
                                             documents);
    t->setRegistrations(regt.get());
    QStringList controls{control};
    QStringList messages;
    // On failure, the collected messages are joined with '|' into the assertion's output.
    ASSERT_TRUE(t->SendRegistrations(controls, messages)) << messages.join('|').toStdString();

    // Three questions are expected, in order: the PDF notice for the title application, then the
    // certificate question twice, answered No and then Yes.
    ASSERT_EQ(answers.asked.size(), 3);
    EXPECT_TRUE(answers.asked.first().startsWith(QStringLiteral("No printer is set up: the document was saved to PDF as\n")));
    EXPECT_TRUE(answers.asked.first().contains(QStringLiteral("TitleApplication") + control));
    EXPECT_EQ(answers.asked.mid(1), QStringList(2, QStringLiteral("Was the Registration Certificate printing successful?")));
    // Two jobs are expected: the first print and the reprint that the No answer asked for.
    ASSERT_EQ(waitForJobs(before, 2), before + 2);
    const QStringList list = jobs();
    // Walks the last two job rows: i = 1 is the newest and i = 2 the one before it, and both must
    // carry the same label.
    for (int i = 1; i <= 2; ++i) {
        const QString job = jobText(list.at(list.size() - i).section(QLatin1Char('\t'), 0, 0).toInt());
        // Each job is ZPL label text that opens with ^XA, and each record value must appear as the
        // data of a ^FD...^FS field.
        EXPECT_TRUE(job.startsWith(QStringLiteral("^XA")));
        EXPECT_TRUE(job.contains(QStringLiteral("^FD%1^FS").arg(field(control, "VehVIN"))));
        EXPECT_TRUE(job.contains(QStringLiteral("^FD%1^FS").arg(field(control, "Plate"))));
        EXPECT_TRUE(job.contains(QStringLiteral("^FD%1^FS").arg(field(control, "TradeTitle"))));
        // locate moves regt to this control's record so that fieldByName reads its expiry date,
        // formatted MM/dd/yy as on the label; for example, 2010-05-31 becomes 05/31/10.
        locate(control);
        const QString expires = regt->fieldByName(QStringLiteral("PlateExpDate"))->asDate().toString(QStringLiteral("MM/dd/yy"));
        EXPECT_FALSE(expires.isEmpty());
        EXPECT_TRUE(job.contains(QStringLiteral("^FD%1^FS").arg(expires)));
        // No field's data may begin with var; if one does, the whole job is printed in the failure
        // message.
        EXPECT_FALSE(job.contains(QStringLiteral("^FDvar"))) << job.toStdString();
    }
    // After acceptance and both certificate prompts, the record's type is REGT and its status is
    // T.
    EXPECT_EQ(field(control, "TransType"), QStringLiteral("REGT"));
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("T"));
}

TEST_F(CertificateJobTest, ShortYearRecordsGoToTheShortYearPrinter)
{
    const QString control = nextControl("CS");
    // The test expects these values to route the record to the short-year printer; the plate and
    // the expiry date are then looked for on the label.
    addRegistration(control, {{QStringLiteral("TradeOdom"), QStringLiteral("P")},
                              {QStringLiteral("Plate"), QStringLiteral("SY100")},
                              {QStringLiteral("PlateExpDate"), QDate(2010, 5, 31)}});
    // No short-year printer yet: the clerk is told, nothing is sent.
    const int before = jobCount();
    // run takes the table name and the control, and it reports Failed without sending any job
    // while the short-year printer has no address.
    EXPECT_EQ(TCertificateJob::run(QStringLiteral("Regt.Db"), control), TCertificateJob::Result::Failed);
    EXPECT_TRUE(prompt.saw(QStringLiteral("No address is set for the Short Year certificate printer (Options, Printer).")));
    // Setting the short-year printer to the host's printer address lets the second run print.
    TEVRPrinterSetting::instance().select(TEVRPrinterSetting::ShortYear).setPrinterName(host().printerAddress());
    // The control here carries a suffix after '=', and run still finds the record.
    EXPECT_EQ(TCertificateJob::run(QStringLiteral("Regt.Db"), control + QStringLiteral("=1")),
              TCertificateJob::Result::Printed);
    // Only one new job is expected, because the failed run sent nothing.
    ASSERT_EQ(waitForJobs(before), before + 1);
    const QString job = jobText(jobs().last().section(QLatin1Char('\t'), 0, 0).toInt());
    // The text must come from the short-year template; the assertion's message names that template
    // file.
    EXPECT_TRUE(job.contains(QStringLiteral("short-year stock"))) << "INBMVOTCDPL-08P.zpp";
    EXPECT_TRUE(job.contains(QStringLiteral("^FDSY100^FS")));
    EXPECT_TRUE(job.contains(QStringLiteral("^FD05/31/10^FS")));
}

TEST_F(CertificateJobTest, AnUnknownControlOrMissingTemplateEndsTheJobWithItsReason)
{
    // An unknown control fails, and its reason is put to the clerk through the prompt.
    EXPECT_EQ(TCertificateJob::run(QStringLiteral("Regt.Db"), QStringLiteral("NOSUCH")), TCertificateJob::Result::Failed);
    EXPECT_TRUE(prompt.saw(QStringLiteral("Can't find control number: NOSUCH")));

    const QString control = nextControl("CT");
    addRegistration(control, {{QStringLiteral("PlateExpDate"), QDate(2009, 5, 31)}});
    // The template file is deleted from the tables folder, and an expiry of 2009-05-31 is expected
    // to call for that file, so the run must fail and name it.
    ASSERT_TRUE(QFile::remove(app().TblsPath() + QStringLiteral("INBMVOTCDPL-09N.zpp")));
    const int before = jobCount();
    EXPECT_EQ(TCertificateJob::run(QStringLiteral("Regt.Db"), control), TCertificateJob::Result::Failed);
    EXPECT_TRUE(prompt.texts().join('\n').contains(QStringLiteral("INBMVOTCDPL-09N.zpp")));
    // A missing template sends no job at all.
    EXPECT_EQ(jobCount(), before);
}

TEST_F(CertificateJobTest, AFailedSendOffersRetryAndCancelEndsTheJob)
{
    const QString control = nextControl("CF");
    addRegistration(control);
    // A printer that takes the connection and drops it at once.
    QTcpServer dropper;
    ASSERT_TRUE(dropper.listen(QHostAddress::LocalHost));
    // Every pending connection is aborted as soon as it arrives, so the link sees its connection
    // dropped after connecting.
    QObject::connect(&dropper, &QTcpServer::newConnection, &dropper, [&dropper] {
        while (QTcpSocket* s = dropper.nextPendingConnection())
            s->abort();
    });
    TPrinterLink link;
    const QString address = QStringLiteral("127.0.0.1:%1").arg(dropper.serverPort());
    // The connect itself succeeds and returns a non-negative value; the drop comes afterwards.
    ASSERT_GE(link.ConnectPrinter(address), 0);
    QCoreApplication::processEvents(); // the drop
    // The short sleep gives the abort time to reach the client socket before anything is sent.
    QThread::msleep(50);
    // The fixture's table is closed before a separate query over Regt.Db is opened to serve as
    // PrintRegCert's source.
    regt->close();
    TQuery source(QStringLiteral("dbCompany"), QStringLiteral("select * from \"Regt.Db\""));
    // PrintRegCert prints through the source and link it is given and returns an Outcome holding
    // ok and a reason text.
    const TCertificateJob::Outcome outcome = TCertificateJob::PrintRegCert(control, address, &source, link);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.reason, QStringLiteral("Printing failed"));
    // With the same source and link, an empty control is refused as invalid input and an unknown
    // one is reported by its number.
    EXPECT_EQ(TCertificateJob::PrintRegCert(QString(), address, &source, link).reason,
              QStringLiteral("Invalid input parameter to PrintRegCert"));
    EXPECT_EQ(TCertificateJob::PrintRegCert(QStringLiteral("NOSUCH"), address, &source, link).reason,
              QStringLiteral("Can't find control number: NOSUCH"));
}

TEST_F(CertificateJobTest, StatusDrillTurnsIntoThePrinterTestsLabel)
{
    // Each case pairs the status line the host is set to answer with and the label
    // TestCertificatePrinter must return; for example, NYYNNNNY has Y in positions 2, 3 and 8 and
    // gives three labels joined by commas.
    const struct {
        const char* line;
        const char* label;
    } cases[] = {
        {"NNNNNNNN", "Ok"},
        {"NYNNNNNN", "Paper out"},
        {"NYYNNNNY", "Paper out, Ribbon out, Printer busy"},
        {"NNNNNYNN", "Printer paused"},
        {"YNNNNNNN", "Undefined"},
        {"NNNNNNYY", "Printer busy"},
        {"silent", "No answer from the printer"},
    };
    for (const auto& c : cases) {
        // The host's printer_status setting is the reply it gives to a status query, and the case
        // "silent" is expected to bring no answer.
        host().setSetting(QStringLiteral("printer_status"), QString::fromLatin1(c.line));
        EXPECT_EQ(TestCertificatePrinter(host().printerAddress()), QString::fromLatin1(c.label)) << c.line;
    }
    // An empty address gives an empty label, and none of the cases, failing ones included, may
    // raise a prompt.
    EXPECT_TRUE(TestCertificatePrinter(QString()).isEmpty());
    EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join('\n').toStdString();
}

TEST_F(CertificateJobTest, ConnectingToNoPrinterAsksRetryThenCancels)
{
    // Listening and then closing yields a local port on which nothing is listening.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    // There are three answers for three questions: two Retries and then a Cancel that ends the
    // attempts.
    QueuedPrompt answers({Prompt::Retry, Prompt::Retry, Prompt::Cancel});
    ScopedPrompt scope(&answers);
    TPrinterLink link;
    // Once the clerk cancels, -1 is returned.
    EXPECT_EQ(link.ConnectPrinter(address), -1);
    // The first failure is worded as the printer being in use, and the later ones as not found,
    // with the address appended.
    EXPECT_EQ(answers.asked, (QStringList{QStringLiteral("Printer may be in use"), QStringLiteral("Printer not found:") + address,
                                          QStringLiteral("Printer not found:") + address}));
    EXPECT_FALSE(link.isConnected(address));
    QString reason;
    // Sending to an address that never connected fails at once, and the reason is Invalid Printer
    // with the address.
    EXPECT_FALSE(link.SendToPrinter(address, QStringLiteral("^XA^XZ"), &reason));
    EXPECT_EQ(reason, QStringLiteral("Invalid Printer:") + address);
    // A status query on that address fails too, with the not-found text.
    const TPrinterLink::Status status = link.QueryPrinterStatus(address);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.text, QStringLiteral("Printer not found:") + address);
    // The failed test shows "Failure".
    EXPECT_EQ(TestCertificatePrinter(address), QStringLiteral("Failure"));
}

// statusText reads the line by position and gives an empty string when nothing is set, so the "Ok"
// that TestCertificatePrinter shows comes from its caller.
TEST(PrinterLink, StatusLinePositions)
{
    EXPECT_EQ(TPrinterLink::statusText(""), QString());
    EXPECT_EQ(TPrinterLink::statusText("NNNNNNNN"), QString());
    EXPECT_EQ(TPrinterLink::statusText("NYNNNNNN"), QStringLiteral("Paper out"));
    EXPECT_EQ(TPrinterLink::statusText("NYYNNNNY"), QStringLiteral("Paper out, Ribbon out, Printer busy"));
    // A Y in the first position gives Undefined whatever else is set: YNNYYNNN reads Undefined
    // even though positions 4 and 5 are Y.
    EXPECT_EQ(TPrinterLink::statusText("YNNYYNNN"), QStringLiteral("Undefined"));
    // Positions past the eighth are ignored, so twelve characters with Y only in positions 9 to 12
    // read as clear.
    EXPECT_EQ(TPrinterLink::statusText("NNNNNNNNYYYY"), QString());
    // A lowercase n counts as not set, and a short line is read as far as it goes, so nY is paper
    // out.
    EXPECT_EQ(TPrinterLink::statusText("nY"), QStringLiteral("Paper out"));
}

// splitAddress trims spaces, takes an optional :port and otherwise uses port 3001; it fails on
// empty input and on a port above 65535, such as 99999.
TEST(PrinterLink, Addresses)
{
    QString host;
    quint16 port = 0;
    EXPECT_TRUE(TPrinterLink::splitAddress(QStringLiteral("10.1.2.3"), host, port));
    EXPECT_EQ(host, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(port, 3001);
    EXPECT_TRUE(TPrinterLink::splitAddress(QStringLiteral(" 10.1.2.3:9100 "), host, port));
    EXPECT_EQ(host, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(port, 9100);
    // A host name is accepted as well as a dotted address.
    EXPECT_TRUE(TPrinterLink::splitAddress(QStringLiteral("cert-printer.local"), host, port));
    EXPECT_EQ(port, 3001);
    EXPECT_FALSE(TPrinterLink::splitAddress(QString(), host, port));
    EXPECT_FALSE(TPrinterLink::splitAddress(QStringLiteral("10.1.2.3:99999"), host, port));
}

} // namespace
} // namespace raz::test

namespace raz::test {
namespace {

// Runs a program and returns its standard output; if it runs longer than 30 seconds or exits
// nonzero, a marked string carrying its standard error is returned instead, so the following
// contains check fails with the tool's error in the message.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(CertificateJobTest, TheStandInDrawsAStoredJobAsThePrinterWould)
{
    const QString control = nextControl("CR");
    // These values are checked in the drawn page: the expiry appears as 08/31/11 and the
    // nine-digit ZIP as five digits, a dash and four digits.
    addRegistration(control, {{QStringLiteral("Plate"), QStringLiteral("RD4242")},
                              {QStringLiteral("PlateExpDate"), QDate(2011, 8, 31)},
                              {QStringLiteral("OwnZIP"), QStringLiteral("462041234")},
                              {QStringLiteral("LeaseName"), QStringLiteral("JANE DOE")}});
    const int before = jobCount();
    ASSERT_EQ(TCertificateJob::run(QStringLiteral("Regt.Db"), control), TCertificateJob::Result::Printed);
    ASSERT_EQ(waitForJobs(before), before + 1);
    const QString id = jobs().last().section(QLatin1Char('\t'), 0, 0);
    // The fifth tab column of the job row must be 1, which means one label.
    EXPECT_EQ(jobs().last().section(QLatin1Char('\t'), 4, 4), QStringLiteral("1")) << "one label";
    const QString pdf = appRoot->file(QStringLiteral("certificate.pdf"));
    // The host's "printer show" command draws the stored job into a PDF at the path given after
    // --out.
    host().run({QStringLiteral("printer"), QStringLiteral("show"), id, QStringLiteral("--out"), pdf});
    // The target "-" makes pdftotext write the page's text, laid out, to standard output.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("INDIANA BUREAU OF MOTOR VEHICLES"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RD4242")));
    EXPECT_TRUE(text.contains(QStringLiteral("1N4AL3AP3JC231456")));
    EXPECT_TRUE(text.contains(QStringLiteral("08/31/11")));
    EXPECT_TRUE(text.contains(QStringLiteral("46204-1234")));
    // The drawing must not report its bar code as unprintable.
    EXPECT_FALSE(text.contains(QStringLiteral("bar code not printable"))) << text.toStdString();
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    // The drawn job must be exactly one page.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    // The page is the label's size: 8 by 5 inches at 203 dots to the inch.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+576(\\.\\d+)? x 360")))) << info.toStdString();
}

} // namespace
} // namespace raz::test
