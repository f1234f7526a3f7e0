/*
 * Implements the print command with three verbs: doc prints report documents record by record,
 * cert prints registration certificates per control number, and test checks a certificate printer.
 * runPrint takes the verb off the arguments and dispatches on it. A doc request for the
 * registration certificate code without --out is handed to the certificate path. Both printing
 * paths start the core, stop if start-up counted errors, make the --cmf company active, and then
 * write one tab-separated line per record, exiting 1 when any record did not print.
 */
#include "app/raz_error.h"
#include "cli/cli_startup.h"
#include "cli/cli_transmission.h"
#include "printing/certificate_job.h"
#include "printing/document_printer.h"
#include "printing/document_table.h"
#include "printing/printer_test.h"
#include "printing/reports_printer.h"

#include <QFileInfo>
#include <algorithm>

namespace {

using raz::cli::Invocation;

const char* const kUsage = "doc --cmf C (--control N ... | --ref R ...) --code K [--archive] [--out FILE.pdf] [--printer HOST:PORT]"
                           " | cert --cmf C --control N [--control N ...] [--archive] [--printer HOST:PORT]"
                           " | test --printer HOST:PORT";

int usage(Invocation& inv)
{
    inv.err << "raz-cli: usage: print " << kUsage << '\n';
    return 2;
}

// raz-cli print cert: the registration certificate of each control number on
// the company's certificate printer, or on the one --printer names.
int printCertificates(Invocation& inv)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    // --control may be repeated, and options returns every value given.
    const QStringList controls = inv.options(QStringLiteral("control"));
    const bool archive = inv.flag(QStringLiteral("archive"));
    const QString printer = inv.option(QStringLiteral("printer"));
    if (cmf.isEmpty() || controls.isEmpty())
        return usage(inv);
    const int errors = raz::cli::startCoreCounting(inv);
    if (errors > 0)
        throw raz::RazError(QStringLiteral("start-up finished with %1 error(s)").arg(errors));
    raz::cli::activateCompany(cmf);
    const QString source = raz::documents::registrationSource(archive);
    int failed = 0;
    for (const QString& control : controls) {
        using Result = raz::TCertificateJob::Result;
        // Each control number is its own job. A cancelled job counts toward the failure exit code
        // just as a failed one does.
        const Result result = raz::TCertificateJob::run(source, control, printer);
        inv.out << control.trimmed() << '\t'
                << (result == Result::Printed ? "printed" : result == Result::Cancelled ? "cancelled" : "failed") << '\n';
        if (result != Result::Printed)
            ++failed;
    }
    return failed == 0 ? 0 : 1;
}

// raz-cli print doc: a document of each control number (code 23: of each
// inquiry reference) on the reports printer, or into the PDF file --out
// names (one record). Without a printer each document is saved to a PDF in
// the company's Printer folder; every line tells where it went.
int printDocuments(Invocation& inv)
{
    bool codeOk = false;
    const int code = inv.option(QStringLiteral("code")).toInt(&codeOk);
    // The certificate is its own job, with its own outcome per record.
    const bool toFile = std::any_of(inv.args.cbegin(), inv.args.cend(), [](const QString& a) {
        return a == QLatin1String("--out") || a.startsWith(QLatin1String("--out="));
    });
    // The certificate code without --out goes to the certificate job. With --out it stays on this
    // path, and the check further down rejects it.
    if (codeOk && code == raz::documents::RegistrationCertificate && !toFile)
        return printCertificates(inv);
    const QString cmf = inv.option(QStringLiteral("cmf"));
    // The inquiry code keys its records by --ref; every other code keys them by --control.
    const bool inquiry = code == raz::documents::Inquiry;
    const QStringList keys = inv.options(inquiry ? QStringLiteral("ref") : QStringLiteral("control"));
    const QString out = inv.option(QStringLiteral("out"));
    const bool archive = inv.flag(QStringLiteral("archive"));
    if (cmf.isEmpty() || !codeOk || keys.isEmpty())
        return usage(inv);
    if (!raz::documents::find(code))
        throw raz::RazError(QStringLiteral("Unknown document code %1").arg(code));
    // A PDF file holds one record, so --out with two keys, for example --control A --control B, is
    // refused before the core starts.
    if (!out.isEmpty() && (keys.size() > 1 || code == raz::documents::RegistrationCertificate))
        throw raz::RazError(QStringLiteral("--out takes one record of a report document (not code 38)"));
    const int errors = raz::cli::startCoreCounting(inv);
    if (errors > 0)
        throw raz::RazError(QStringLiteral("start-up finished with %1 error(s)").arg(errors));
    raz::cli::activateCompany(cmf);
    const QString source = inquiry ? raz::documents::inquirySource(archive) : raz::documents::registrationSource(archive);
    raz::TDocumentPrinter printer;
    if (!out.isEmpty())
        printer.setOutputFile(QFileInfo(out).absoluteFilePath());
    int failed = 0;
    for (const QString& key : keys) {
        // A RazError for one key is reported and counted, and the loop goes on with the next key.
        try {
            printer.PrintDocuments(source, code, {key});
            // An empty list is reported as printed; otherwise the first file is named as the place
            // the document was saved.
            const QStringList files = printer.takeWrittenFiles();
            inv.out << key.trimmed() << '\t';
            if (files.isEmpty())
                inv.out << "printed\n";
            else
                inv.out << "saved\t" << files.first() << '\n';
        } catch (const raz::RazError& e) {
            inv.out << key.trimmed() << "\tfailed\n";
            inv.err << "raz-cli: " << e.text() << '\n';
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

// raz-cli print test: the options window's certificate printer test.
int testPrinter(Invocation& inv)
{
    const QString printer = inv.option(QStringLiteral("printer"));
    if (printer.isEmpty())
        return usage(inv);
    const QString label = raz::TestCertificatePrinter(printer);
    inv.out << label << '\n';
    // Exit code 0 only when the test returns exactly the label "Ok"; any other label is printed
    // and gives 1.
    return label == QLatin1String("Ok") ? 0 : 1;
}

int runPrint(Invocation& inv)
{
    const QString what = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    if (what == QLatin1String("doc"))
        return printDocuments(inv);
    if (what == QLatin1String("cert"))
        return printCertificates(inv);
    if (what == QLatin1String("test"))
        return testPrinter(inv);
    return usage(inv);
}

const bool registered = raz::cli::registerCommand(QStringLiteral("print"), QString::fromLatin1(kUsage), &runPrint,
                                                  raz::cli::Needs::Fonts);

} // namespace
