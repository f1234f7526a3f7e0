/*
 * Implements two commands. report lists the report catalog, or renders one report over a date
 * range for a company either to a PDF or to its export file. bundle runs the overnight bundle step
 * for one company. Both go through openCompany, which starts the core and loads the company whose
 * CMF matches. A RazError from option parsing or from running is turned into exit code 1, and
 * usage errors give exit code 2.
 */
#include "cli/cli_startup.h"

#include "app/company.h"
#include "app/raz_error.h"
#include "reports/bundle_reports.h"
#include "reports/report_catalog.h"
#include "reports/report_export.h"
#include "reports/report_output.h"
#include "reports/report_runner.h"

#include <QDate>

namespace {

using raz::cli::Invocation;

const char* const kUsage = "list | export NAME --cmf C --from MM/DD/YYYY --to MM/DD/YYYY [--selling-cmf X] "
                           "[--doc-state \"NO DOCS\"|SAVED|UPLOADED] --out FILE | pdf NAME --cmf C --from ... --to ... "
                           "--out FILE.pdf";

int usage(Invocation& inv, const char* command, const char* text)
{
    inv.err << "raz-cli: usage: " << command << ' ' << text << '\n';
    return 2;
}

// Starts the core and makes the company with the given CMF the active one.
bool openCompany(Invocation& inv, const QString& cmf)
{
    const int errors = raz::cli::startCoreCounting(inv);
    if (errors > 0) {
        inv.err << "raz-cli: start-up finished with " << errors << " error(s)\n";
        return false;
    }
    raz::TCompany& c = raz::company();
    for (const auto& [name, id] : c.List()) {
        // CMFs are compared trimmed and case-insensitively, and the first company that matches is
        // loaded, so " ab1 " matches a company with CMF "AB1".
        if (c.CMFById(id).trimmed().compare(cmf.trimmed(), Qt::CaseInsensitive) == 0) {
            c.Load(id);
            return true;
        }
    }
    inv.err << "raz-cli: no company with CMF " << cmf << '\n';
    return false;
}

QDate dateOption(Invocation& inv, const QString& name)
{
    const QString text = inv.option(name);
    // Only the MM/dd/yyyy form parses. An empty or missing option gives an invalid date, so --from
    // and --to are both required.
    const QDate d = QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        throw raz::RazError(QStringLiteral("--") + name + QStringLiteral(" needs a date as MM/DD/YYYY, not \"") + text
                            + QLatin1Char('"'));
    return d;
}

int runReport(Invocation& inv)
{
    const QString verb = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    if (verb == QLatin1String("list")) {
        for (const raz::TReportInfo& r : raz::TReportCatalog::all())
            inv.out << r.key << '\t' << r.caption << '\t' << (r.exportKind == raz::TReportInfo::Export::None ? "pdf" : "pdf,export")
                    << '\n';
        return 0;
    }
    if (verb != QLatin1String("export") && verb != QLatin1String("pdf"))
        return usage(inv, "report", kUsage);
    try {
        // NAME is the first argument after the verb; when it is missing, an empty name is looked
        // up.
        const QString name = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
        const raz::TReportInfo* report = raz::TReportCatalog::find(name);
        if (!report) {
            inv.err << "raz-cli: unknown report \"" << name << "\" (raz-cli report list names them)\n";
            return 2;
        }
        const QString cmf = inv.option(QStringLiteral("cmf"));
        const QString out = inv.option(QStringLiteral("out"));
        raz::TReportValues values;
        values.sellingMoxCmf = inv.option(QStringLiteral("selling-cmf"));
        // --doc-state defaults to "NO DOCS" and is upper-cased, so "saved" becomes SAVED.
        values.docStatus = inv.option(QStringLiteral("doc-state"), QStringLiteral("NO DOCS")).toUpper();
        // cmf and out are checked before the dates are parsed, so a missing --out gives the usage
        // message rather than a date error.
        if (cmf.isEmpty() || out.isEmpty())
            return usage(inv, "report", kUsage);
        values.fromDate = dateOption(inv, QStringLiteral("from"));
        values.toDate = dateOption(inv, QStringLiteral("to"));
        if (!openCompany(inv, cmf))
            return 1;
        raz::TReportRunner runner;
        if (verb == QLatin1String("pdf")) {
            // pdf works for every report, while export works only for reports that have an export
            // kind.
            const raz::TReportJob job = runner.job(*report, values);
            const int pages = raz::renderJobToPdf(job, out);
            inv.out << out << '\t' << pages << " page(s)\n";
            return 0;
        }
        if (report->exportKind == raz::TReportInfo::Export::None) {
            inv.err << "raz-cli: " << report->caption << " has no export file\n";
            return 2;
        }
        QString written;
        // The export asks for its target file through the callback, which here always returns
        // --out; written receives the path that was actually written.
        const auto result = raz::TReportExport::run(runner, *report, values, [&out] { return out; }, &written);
        // Any result other than Written exits with code 1, printing no message of its own here.
        if (result != raz::TReportExport::Result::Written)
            return 1;
        inv.out << written << '\n';
        return 0;
    } catch (const raz::RazError& e) {
        inv.err << "raz-cli: " << e.text() << '\n';
        return 1;
    }
}

// raz-cli bundle --cmf C: the overnight bundle step alone for one company.
int runBundle(Invocation& inv)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    if (cmf.isEmpty())
        return usage(inv, "bundle", "--cmf C");
    try {
        if (!openCompany(inv, cmf))
            return 1;
        const QStringList files = raz::TBundleReports::MakeBundleReports(
            raz::company(), [&inv](const QString& line) { inv.err << line << '\n'; });
        for (const QString& f : files)
            inv.out << f << '\n';
        return 0;
    } catch (const raz::RazError& e) {
        inv.err << "raz-cli: " << e.text() << '\n';
        return 1;
    }
}

const bool registeredReport = raz::cli::registerCommand(QStringLiteral("report"), QString::fromLatin1(kUsage), &runReport,
                                                             raz::cli::Needs::Fonts);
const bool registeredBundle = raz::cli::registerCommand(QStringLiteral("bundle"), QStringLiteral("--cmf C"), &runBundle,
                                                             raz::cli::Needs::Fonts);

} // namespace
