/*
 * Imports deals either from the deal files given or, with the "direct" verb, by stock or deal
 * numbers fetched through a signed-on host gateway. Both paths need a counted start-up with no
 * errors, activate the --cmf company, build a TdmdImport over a standalone process, and run the
 * import. Both then end in report, which prints one line per deal and returns 1 if any deal
 * failed. runImport catches RazError from either path, prints it and exits with 1; usage errors
 * exit with 2.
 */
#include "cli/cli_app.h"
#include "cli/cli_startup.h"
#include "cli/cli_transmission.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/field.h"
#include "cli/cli_sign_on.h"
#include "host/gateway.h"
#include "host/gateway_settings.h"
#include "host/host_link.h"
#include "host/host_link_log.h"
#include "imports/direct_import.h"
#include "imports/dm_import.h"
#include "imports/import_dialogs.h"
#include "transactions/dm_process.h"
#include "transactions/standalone_process.h"
#include "validation/cdv_table.h"

#include <QFileInfo>
#include <iostream>
#include <string>

namespace {

using raz::Prompt;
using raz::cli::Invocation;

const char* const kUsage = "--cmf C [--all | --ask] FILE... | direct --cmf C --by SN|DN NUMBER... --user U";

// --ask: the overwrite questions on standard error, answered on standard input
// (y yes, n no, a yes to all, x no to all); other messages are passed on.
class AskingPrompt : public Prompt {
public:
    // Keeps the prompt that was current when it was built; every question without a YesToAll
    // button is passed to it unchanged.
    explicit AskingPrompt(Prompt& next) : m_next(next) {}
    // Only questions offering YesToAll are asked on the terminal. End of input answers No. Answers
    // are trimmed and lower-cased, so "Y" or " yes " mean Yes, "a" means YesToAll and "x" means
    // NoToAll; anything else, an empty line included, means No.
    Button ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton) override
    {
        if (!(buttons & YesToAll))
            return m_next.ask(kind, text, buttons, defaultButton);
        std::cerr << text.toStdString() << " [y/n/a(yes to all)/x(no to all)] " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line))
            return No;
        const QString answer = QString::fromStdString(line).trimmed().toLower();
        if (answer == QLatin1String("y") || answer == QLatin1String("yes"))
            return Yes;
        if (answer == QLatin1String("a"))
            return YesToAll;
        if (answer == QLatin1String("x"))
            return NoToAll;
        return No;
    }

private:
    Prompt& m_next;
};

// One line per deal of the run: control number, a tab, the record's status or
// what became of the deal. The exit code is 1 when a deal was not imported.
int report(Invocation& inv, raz::TdmdImport& import, raz::TCDVTable& regt)
{
    // The table is refreshed first so the rows the import wrote can be found by the lookups below.
    regt.refresh();
    int failed = 0;
    for (const auto& [control, result] : import.results()) {
        // Any result other than "Imported" is shown as it stands and counts as a failure.
        QString shown = result;
        // A lookup reads the status without scrolling (which would validate the record again).
        if (result == QLatin1String("Imported")) {
            const QVariant status = regt.lookup(QStringLiteral("Control"), {control}, QStringLiteral("MOXL1"));
            // If the row or its status is missing, the line keeps showing "Imported".
            if (!status.isNull())
                shown = status.toString();
        } else {
            ++failed;
        }
        inv.out << control << '\t' << shown << '\n';
    }
    return failed == 0 ? 0 : 1;
}

// raz-cli import direct: the deals of stock or deal numbers from the deal service.
int runDirect(Invocation& inv)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString user = inv.option(QStringLiteral("user"));
    const QString by = inv.option(QStringLiteral("by")).toUpper();
    // direct needs the company, a user, a --by of SN or DN (in any case, since it is upper-cased)
    // and at least one number.
    if (cmf.isEmpty() || user.isEmpty() || (by != QLatin1String("SN") && by != QLatin1String("DN")) || inv.args.isEmpty()) {
        inv.err << "raz-cli: usage: import " << kUsage << '\n';
        return 2;
    }
    const int errors = raz::cli::startCoreCounting(inv);
    if (errors > 0)
        throw raz::RazError(QStringLiteral("start-up finished with %1 error(s)").arg(errors));
    raz::cli::activateCompany(cmf);
    raz::ZAZAVizavidivav& a = raz::app();
    const std::unique_ptr<raz::THostLink> link = raz::cli::signOn(a, cmf, user);
    // The user name is upper-cased and stored on the app only after signOn has returned a link.
    a.setUserName(user.trimmed().toUpper());
    raz::TGateway gateway(*link, raz::GatewaySettings::load(), a.LogsPath() + raz::HostLinkLog::FileName);
    raz::TStandaloneProcess module;
    raz::TdmdImport import(module.process(), module.comboList());
    raz::AutomaticImportDialogs dialogs;
    // The numbers are joined into one comma-separated string, so the arguments 1001 1002 become
    // "1001,1002"; DN searches DealNumber and SN searches StockNumber.
    dialogs.directNumbers = inv.args.join(QLatin1Char(','));
    dialogs.directSearchField = by == QLatin1String("DN") ? QStringLiteral("DealNumber") : QStringLiteral("StockNumber");
    import.setDialogs(&dialogs);
    import.setGateway(&gateway);
    raz::TDirectImport(import).RunDirectImport();
    import.revalidateImported();
    return report(inv, import, module.process().tblRegT());
}

// raz-cli import: the deal files through the road the company's settings
// choose; one line per deal: control number, a tab, the result.
int runImport(Invocation& inv)
{
    // "direct" is removed before runDirect reads its options, so only the numbers remain in
    // inv.args.
    if (inv.args.value(0) == QLatin1String("direct")) {
        inv.args.removeFirst();
        try {
            return runDirect(inv);
        } catch (const raz::RazError& e) {
            inv.err << "raz-cli: " << e.text() << '\n';
            return 1;
        }
    }
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const bool all = inv.flag(QStringLiteral("all"));
    const bool ask = inv.flag(QStringLiteral("ask"));
    // --all and --ask exclude each other. Giving neither behaves like --all, because only --ask
    // installs the asking prompt.
    if (cmf.isEmpty() || inv.args.isEmpty() || (all && ask)) {
        inv.err << "raz-cli: usage: import " << kUsage << '\n';
        return 2;
    }
    QStringList files;
    // Each file is checked and made absolute before start-up, so a missing file exits with 2
    // before the data root is touched.
    for (const QString& f : std::as_const(inv.args)) {
        if (!QFileInfo(f).isFile()) {
            inv.err << "raz-cli: no deal file " << f << '\n';
            return 2;
        }
        files << QFileInfo(f).absoluteFilePath();
    }
    try {
        const int errors = raz::cli::startCoreCounting(inv);
        if (errors > 0)
            throw raz::RazError(QStringLiteral("start-up finished with %1 error(s)").arg(errors));
        raz::cli::activateCompany(cmf);
        raz::TStandaloneProcess module;
        raz::TdmdImport import(module.process(), module.comboList());
        import.setGivenFiles(files);
        // With --ask, the asking prompt is installed through a ScopedPrompt held until the
        // function returns. Otherwise every overwrite question is answered yes-to-all in advance.
        AskingPrompt asking(Prompt::current());
        std::unique_ptr<raz::ScopedPrompt> scope;
        if (ask)
            scope = std::make_unique<raz::ScopedPrompt>(&asking);
        else
            import.setStandingOverwrite(raz::TdmdImport::Overwrite::YesToAll);
        import.RunImport();
        return report(inv, import, module.process().tblRegT());
    } catch (const raz::RazError& e) {
        inv.err << "raz-cli: " << e.text() << '\n';
        return 1;
    }
}

const bool registered = raz::cli::registerCommand(QStringLiteral("import"), QString::fromLatin1(kUsage), &runImport);

} // namespace
