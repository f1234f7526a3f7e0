#include "app/raz_error.h"
#include "cli/cli_startup.h"
#include "cli/cli_transmission.h"
#include "printing/certificate_job.h"
#include "printing/document_table.h"
#include "printing/printer_test.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage = "cert --cmf C --control N [--control N ...] [--archive] [--printer HOST:PORT]"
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
        const Result result = raz::TCertificateJob::run(source, control, printer);
        inv.out << control.trimmed() << '\t'
                << (result == Result::Printed ? "printed" : result == Result::Cancelled ? "cancelled" : "failed") << '\n';
        if (result != Result::Printed)
            ++failed;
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
    return label == QLatin1String("Ok") ? 0 : 1;
}

int runPrint(Invocation& inv)
{
    const QString what = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    if (what == QLatin1String("cert"))
        return printCertificates(inv);
    if (what == QLatin1String("test"))
        return testPrinter(inv);
    return usage(inv);
}

const bool registered = raz::cli::registerCommand(QStringLiteral("print"), QString::fromLatin1(kUsage), &runPrint,
                                                  raz::cli::Needs::Fonts);

} // namespace
