/*
 * Checks how finished documents are drawn by the report engine and passed on. With no reports
 * printer set, each document is saved as a PDF in the company's Printer folder, named by today's
 * date, the document name and the control, and the clerk is told once per call. With a printer
 * set, the document goes to the PrintSpool set on the TReportsPrinter instance. OfficeSpool
 * records each submitted job with its PDF text so the tests can check printer, copies, bin and
 * title. The fixture's TearDown clears the spool so that the next test starts without one.
 */
#include "printing_fixture.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/raz_error.h"
#include "printing/document_printer.h"
#include "printing/document_report.h"
#include "printing/print_spool.h"
#include "printing/reports_printer.h"
#include "support/cli_process.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QFile>

namespace raz::test {
namespace {

// The print system of a machine with one printer, "Office", and two paper
// trays: it keeps what it was handed.
class OfficeSpool : public PrintSpool {
public:
    // One submitted job; text is the PDF's text read at submission, so later checks don't depend
    // on the file.
    struct Job {
        QString printer, title, bin;
        int copies = 0;
        QString text;
    };
    QList<Job> jobs;

    QString defaultPrinter() const override { return QStringLiteral("Office"); }
    QStringList printers() const override { return {QStringLiteral("Office")}; }
    bool hasPrinter(const QString& name) const override { return name == QLatin1String("Office"); }
    // Every printer offers the same two trays, each given as display name, keyword and number.
    QList<PaperBin> paperBins(const QString&) const override
    {
        return {{QStringLiteral("Tray 1"), QStringLiteral("tray-1"), 1}, {QStringLiteral("Tray 2"), QStringLiteral("tray-2"), 2}};
    }
    // Records the job instead of printing it and reads the PDF's text right away.
    void submit(const QString& printer, const QString& pdfFile, const QString& title, int copies, const QString& bin) override
    {
        jobs << Job{printer, title, bin, copies, pdfText(pdfFile)};
    }
};

// Documents of completed registrations and inquiries, drawn by the report
// engine, on a machine without a printer (see PrintingTest).
class DocumentPrintTest : public PrintingTest {
protected:
    // Removes the spool from the TReportsPrinter instance before the base teardown, so an
    // OfficeSpool that lived on a test's stack is not left in use after the test.
    void TearDown() override
    {
        TReportsPrinter::instance().setSpool(nullptr);
        PrintingTest::TearDown();
    }

    // Adds a registration with a finished status, an owner and a plate, and appends the caller's
    // changes after these defaults.
    QString completed(const char* prefix, const QList<QPair<QString, QVariant>>& changes = {})
    {
        const QString control = nextControl(prefix);
        QList<QPair<QString, QVariant>> values = {{QStringLiteral("TransactionStatus"), QStringLiteral("T")},
                                                  {QStringLiteral("Own1FirstName"), QStringLiteral("MARGARET")},
                                                  {QStringLiteral("Own1LastName"), QStringLiteral("HOLLOWAY")},
                                                  {QStringLiteral("Plate"), QStringLiteral("TWX481")}};
        values << changes;
        addRegistration(control, values);
        return control;
    }
    void addInquiry(const QString& reference, const QList<QPair<QString, QVariant>>& values)
    {
        TTable inquiries(QStringLiteral("dbCompany"), QStringLiteral("Inquiry"));
        inquiries.open();
        inquiries.append();
        // The Id is derived from the reference's length and last character: IQ1001 gives 500 + 6 +
        // 49 = 555 and IQ1002 gives 556.
        recordfields::set(inquiries, QStringLiteral("Id"), 500 + reference.size() + int(reference.back().unicode()));
        recordfields::set(inquiries, QStringLiteral("Reference"), reference);
        recordfields::set(inquiries, QStringLiteral("TransStat"), QStringLiteral("T"));
        for (const auto& [field, value] : values)
            recordfields::set(inquiries, field, value);
        inquiries.post();
    }
    // Saved PDF names are built from the folder, today's date as yyyyMMdd, the document name, the
    // control and ".pdf".
    static QString printerFolder() { return company().CompanyPath() + QStringLiteral("Printer/"); }
    static QString today() { return Clock::today().toString(QStringLiteral("yyyyMMdd")); }
};

TEST_F(DocumentPrintTest, WithoutAPrinterADocumentIsSavedToPdfInTheCompanysPrinterFolderAndTheClerkIsTold)
{
    const QString control = completed("DP");
    EXPECT_TRUE(TReportsPrinter::instance().printerName().isEmpty());
    TDocumentPrinter printer;
    // Code 35 is expected to save under the document name TitleApplication.
    printer.PrintDocument(QStringLiteral("Regt.Db"), 35, control);

    const QString expected = printerFolder() + today() + QStringLiteral("TitleApplication") + control + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(expected)) << expected.toStdString();
    const QString text = pdfText(expected);
    EXPECT_TRUE(text.contains(control)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("HOLLOWAY"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Demo Motors"))) << text.toStdString(); // the company section
    // The notice shows the full path with native separators.
    EXPECT_TRUE(prompt.saw(QStringLiteral("No printer is set up: the document was saved to PDF as\n")
                           + QDir::toNativeSeparators(expected)))
        << prompt.texts().join(QLatin1Char('\n')).toStdString();

    // Several records: one file each, one notice naming the folder.
    const QString second = completed("DP");
    // Earlier prompts are cleared so that only the list print's notice is counted.
    prompt.clear();
    // The second control carries =TRUE, yet its file is named by the bare control.
    printer.PrintDocuments(QStringLiteral("Regt.Db"), 27, {control, second + QStringLiteral("=TRUE")});
    for (const QString& c : {control, second})
        EXPECT_TRUE(QFile::exists(printerFolder() + today() + QStringLiteral("RegistrationReceipt") + c + QStringLiteral(".pdf")));
    // Two files lead to a single notice, which gives the count and the folder.
    ASSERT_EQ(prompt.said().size(), 1);
    EXPECT_TRUE(prompt.texts().first().startsWith(QStringLiteral("No printer is set up: 2 documents were saved to PDF in")));
}

TEST_F(DocumentPrintTest, EveryReportDocumentDrawsItsRecordAndAMissingRecordIsNamed)
{
    const QString control = completed("DA", {{QStringLiteral("OwnExempt"), QStringLiteral("A")},
                                             {QStringLiteral("VehAxle"), QStringLiteral("Y")}});
    struct Case {
        int code;
        const char* title;
    };
    // Each report code is paired with a title that its PDF must contain, ignoring case.
    for (const Case& c : {Case{13, "Back-out Receipt"}, Case{25, "Speed Title Receipt"}, Case{26, "Address Verification"},
                          Case{27, "Registration Receipt"}, Case{32, "Pull Ticket"}, Case{35, "Certificate of Title"},
                          Case{41, "Transaction Detail"}}) {
        SCOPED_TRACE(c.code);
        // make builds the report for one record without printing it, and empty must be false for a
        // record that exists.
        const TDocumentReport document = TDocumentReport::make(c.code, QStringLiteral("Regt.Db"), control);
        ASSERT_FALSE(document.empty);
        const QString path = appRoot->path() + QStringLiteral("/doc%1.pdf").arg(c.code);
        // The job is drawn straight to a file so that its text can be read back.
        renderJobToPdf(document.job, path);
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(control)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("HOLLOWAY"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title), Qt::CaseInsensitive)) << text.toStdString();
    }
    // The archive is its own source; a record that is not there is named.
    try {
        TDocumentReport::make(35, QStringLiteral("RegtPg.Db"), control);
        ADD_FAILURE() << "an archive record that is not there printed";
    } catch (const RazError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Can't find control number: ") + control);
    }
    // A table that has no documents and code 38, which raz-cli prints as a certificate job, both
    // make make throw.
    EXPECT_THROW(TDocumentReport::make(35, QStringLiteral("Company.db"), control), RazError);
    EXPECT_THROW(TDocumentReport::make(38, QStringLiteral("Regt.Db"), control), RazError);

    // A list print goes on past a record that fails and names it at the end.
    TDocumentPrinter printer;
    // The list print moves past NOSUCH to the next control and throws for the failed one only at
    // the end; the file check after the catch shows that the later record was still saved.
    try {
        printer.PrintDocuments(QStringLiteral("Regt.Db"), 32, {QStringLiteral("NOSUCH"), control});
        ADD_FAILURE() << "the missing record went unreported";
    } catch (const RazError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Can't find control number: NOSUCH"));
    }
    EXPECT_TRUE(QFile::exists(printerFolder() + today() + QStringLiteral("PullTicket") + control + QStringLiteral(".pdf")));
}

TEST_F(DocumentPrintTest, TheInquiryPrintoutTakesTheCustomerLayoutForACustomerInquiry)
{
    addInquiry(QStringLiteral("IQ1001"), {{QStringLiteral("OwnLine1"), QStringLiteral("PRIYA NANDAKUMAR")},
                                          {QStringLiteral("VIN"), QStringLiteral("1HGCM82633A004352")}});
    addInquiry(QStringLiteral("IQ1002"), {{QStringLiteral("OwnLine1"), QStringLiteral("OSCAR WILLETT")},
                                          {QStringLiteral("LsrNameType"), QStringLiteral("C")}});
    // IQ1001 has no LsrNameType and draws rptInquiry, while IQ1002 with LsrNameType C draws
    // rptCustInquiry.
    const TDocumentReport plain = TDocumentReport::make(23, QStringLiteral("inquiry.db"), QStringLiteral("IQ1001"));
    EXPECT_FALSE(plain.customerInquiry);
    EXPECT_EQ(plain.job.layout.name, QStringLiteral("rptInquiry"));
    const TDocumentReport customer = TDocumentReport::make(23, QStringLiteral("inquiry.db"), QStringLiteral("IQ1002"));
    EXPECT_TRUE(customer.customerInquiry);
    EXPECT_EQ(customer.job.layout.name, QStringLiteral("rptCustInquiry"));

    TDocumentPrinter printer;
    printer.PrintDocuments(QStringLiteral("inquiry.db"), 23, {QStringLiteral("IQ1001")});
    const QString text = pdfText(printerFolder() + today() + QStringLiteral("InquiryIQ1001.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("IQ1001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PRIYA NANDAKUMAR"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Demo Motors"))) << text.toStdString(); // "CompanyName"
    // inqArc.db is searched on its own, and a miss names the reference rather than a control
    // number.
    try {
        TDocumentReport::make(23, QStringLiteral("inqArc.db"), QStringLiteral("IQ1001"));
        ADD_FAILURE() << "an archived inquiry that is not there printed";
    } catch (const RazError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Can't find reference: IQ1001"));
    }
}

TEST_F(DocumentPrintTest, OnAPrinterTheDocumentGoesWithItsCopiesAndTheChosenPaperBin)
{
    OfficeSpool office;
    TReportsPrinter::instance().setSpool(&office);
    // Pull tickets are set to three copies, and the later document keeps one.
    app().setPullTicketCopies(3);
    TEVRPrinterSetting& setting = TEVRPrinterSetting::instance().select(TEVRPrinterSetting::ReportsPrinter);
    setting.setPrinterName(QStringLiteral("Office"));
    // The bin is chosen by its display name and submitted by keyword, so Tray 2 becomes tray-2.
    setting.setPaperBinName(QStringLiteral("Tray 2"));
    const QString control = completed("DO");
    TDocumentPrinter printer;
    // Code 32 goes out titled Pull Ticket, and code 26 is the document that is later saved as
    // AddressVerification.
    printer.PrintDocuments(QStringLiteral("Regt.Db"), 32, {control});
    printer.PrintDocument(QStringLiteral("Regt.Db"), 26, control);
    ASSERT_EQ(office.jobs.size(), 2);
    EXPECT_EQ(office.jobs[0].printer, QStringLiteral("Office"));
    EXPECT_EQ(office.jobs[0].copies, 3);
    EXPECT_EQ(office.jobs[0].bin, QStringLiteral("tray-2"));
    EXPECT_EQ(office.jobs[0].title, QStringLiteral("Pull Ticket"));
    EXPECT_TRUE(office.jobs[0].text.contains(control));
    EXPECT_EQ(office.jobs[1].copies, 1);
    EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    // Nothing may be saved as PDF while the named printer exists.
    EXPECT_TRUE(QDir(printerFolder()).entryList(QDir::Files).isEmpty());

    // A printer that is gone: the document is saved to PDF rather than lost.
    setting.setPrinterName(QStringLiteral("Basement"));
    printer.PrintDocument(QStringLiteral("Regt.Db"), 26, control);
    EXPECT_EQ(office.jobs.size(), 2);
    EXPECT_TRUE(QFile::exists(printerFolder() + today() + QStringLiteral("AddressVerification") + control + QStringLiteral(".pdf")));
}

// choosePaperBin looks for a match by name, ignoring case, or by keyword, and otherwise by number;
// "Automatically Select" gives no bin whatever the number. For example, "Drawer 9" with number 2
// matches no name and then finds Manual Feed, while with 0 it finds nothing, and an empty name
// with 7 matches no bin.
TEST(PaperBinChoice, ByNameOrKeywordElseByNumberAutomaticIsNone)
{
    const QList<PaperBin> bins = {{QStringLiteral("Tray 1"), QStringLiteral("tray-1"), 1},
                                  {QStringLiteral("Manual Feed"), QStringLiteral("manual"), 2}};
    struct Case {
        const char* name;
        int number;
        const char* keyword; // nullptr: none chosen
    };
    for (const Case& c : {Case{"Automatically Select", 2, nullptr}, Case{"Manual Feed", 0, "manual"}, Case{"manual feed", 1, "manual"},
                          Case{"tray-1", 0, "tray-1"}, Case{"Drawer 9", 2, "manual"}, Case{"Drawer 9", 0, nullptr},
                          Case{"", 1, "tray-1"}, Case{"", 0, nullptr}, Case{"", 7, nullptr}}) {
        SCOPED_TRACE(c.name);
        const PaperBin* bin = choosePaperBin(bins, QString::fromLatin1(c.name), c.number);
        if (!c.keyword)
            EXPECT_EQ(bin, nullptr);
        else
            EXPECT_EQ(bin ? bin->keyword : QString(), QString::fromLatin1(c.keyword));
    }
}

// fallbackPath removes every character except letters, digits and dashes from both parts, so
// "Title Application" and "../../A1 2" become TitleApplicationA12.
TEST_F(DocumentPrintTest, TheFallbackNameKeepsOnlyLettersDigitsAndDashes)
{
    const QString path = TReportsPrinter::fallbackPath(QStringLiteral("Title Application"), QStringLiteral("../../A1 2"));
    EXPECT_EQ(path, printerFolder() + today() + QStringLiteral("TitleApplicationA12.pdf"));
}

TEST_F(DocumentPrintTest, RazCliPrintDocWritesTheDocumentToTheFileNamedOrSavesItWithoutAPrinter)
{
    const QString control = completed("DC");
    const QString out = appRoot->path() + QStringLiteral("/title.pdf");
    const auto cli = [&](const QStringList& args) { return runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, appRoot->path()); };
    // --out names the PDF to write, and the output line is the control, "saved" and that path,
    // separated by tabs.
    const CliResult r = cli({QStringLiteral("print"), QStringLiteral("doc"), QStringLiteral("--cmf"), QString::fromLatin1(Cmf),
                             QStringLiteral("--control"), control, QStringLiteral("--code"), QStringLiteral("35"),
                             QStringLiteral("--out"), out});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, control + QStringLiteral("\tsaved\t") + out + QLatin1Char('\n'));
    const QString text = pdfText(out);
    EXPECT_TRUE(text.contains(control) && text.contains(QStringLiteral("HOLLOWAY"))) << text.toStdString();

    addInquiry(QStringLiteral("IQ2001"), {{QStringLiteral("OwnLine1"), QStringLiteral("DELIA FONTAINE")}});
    // Two --ref options are handled in turn: the first is saved, the missing one fails, and the
    // exit code is 1 because one failed.
    const CliResult inquiry = cli({QStringLiteral("print"), QStringLiteral("doc"), QStringLiteral("--cmf"), QString::fromLatin1(Cmf),
                                   QStringLiteral("--ref"), QStringLiteral("IQ2001"), QStringLiteral("--code"), QStringLiteral("23"),
                                   QStringLiteral("--ref"), QStringLiteral("NOSUCH")});
    EXPECT_EQ(inquiry.exitCode, 1);
    const QString saved = printerFolder() + today() + QStringLiteral("InquiryIQ2001.pdf");
    // Without --out, the document is saved to the Printer folder, and the path appears with native
    // separators.
    EXPECT_EQ(inquiry.out, QStringLiteral("IQ2001\tsaved\t") + QDir::toNativeSeparators(saved) + QStringLiteral("\nNOSUCH\tfailed\n"));
    EXPECT_TRUE(inquiry.err.contains(QStringLiteral("Can't find reference: NOSUCH"))) << inquiry.err.toStdString();
    EXPECT_TRUE(pdfText(saved).contains(QStringLiteral("DELIA FONTAINE")));
}

TEST_F(DocumentPrintTest, ASendingRunTellsOnceWhereItsDocumentsWereSaved)
{
    // Central inventory, a new plate: the title application and the
    // registration receipt print after the host accepts it.
    host().linkSettings().save();
    const QString control = nextControl("DS");
    addRegistration(control);
    // The password is written to the process's standard input, followed by a newline.
    const CliResult r = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                               {QStringLiteral("send"), QStringLiteral("--control"), control, QStringLiteral("--cmf"),
                                QString::fromLatin1(Cmf), QStringLiteral("--user"), user},
                               appRoot->path(), Password.toUtf8() + '\n');
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(control + QStringLiteral("\taccepted"))) << r.out.toStdString();
    // Both documents go to PDF, yet the notice appears once, on standard error, with a count of
    // two.
    EXPECT_EQ(r.err.count(QStringLiteral("No printer is set up")), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("No printer is set up: 2 documents were saved to PDF in"))) << r.err.toStdString();
    for (const char* document : {"TitleApplication", "RegistrationReceipt"})
        EXPECT_TRUE(QFile::exists(printerFolder() + today() + QLatin1String(document) + control + QStringLiteral(".pdf")))
            << document;
}

} // namespace
} // namespace raz::test
