/*
 * Registers the acct command. Setup stores an ADP or R&R accounting interface's settings for a
 * company. Send, recover and post sign on and run one job of the accounting posting. runAcct takes
 * the job word and --cmf and hands off to setup or hostJob. Setup prints the stored settings with
 * passwords masked, and hostJob reports the posting's messages on standard error. Usage errors
 * exit with 2, and a RazError exits with 1 with its text on standard error.
 */
#include "cli/cli_app.h"
#include "cli/cli_command.h"
#include "cli/cli_sign_on.h"
#include "cli/cli_startup.h"
#include "cli/cli_transmission.h"

#include "accounting/acct_posting.h"
#include "accounting/acct_tables.h"
#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "host/gateway.h"
#include "host/gateway_settings.h"
#include "host/host_link.h"
#include "host/host_link_log.h"

#include <iostream>
#include <string>

namespace {

using raz::cli::Invocation;
using namespace raz::acct;

const char* const kUsage =
    "setup --cmf C (--adp HOST:PORT [--group G] [--dms-user U] [--option S|P|V] [--trigger O|M] | --rr [--branch B] "
    "[--client ID] [--proc ID] [--trans-code GEJ|CDJ]) | send|recover --cmf C --user U | post --cmf C --user U --date MM/DD/YYYY";

// Shared prelude of setup and hostJob: any start-up error is fatal, then the company of the CMF
// code becomes the active one.
void start(Invocation& inv, const QString& cmf)
{
    const int errors = raz::cli::startCoreCounting(inv);
    if (errors > 0)
        throw raz::RazError(QStringLiteral("start-up finished with %1 error(s)").arg(errors));
    raz::cli::activateCompany(cmf);
}

// raz-cli acct setup: the interface and its settings as the option pages keep
// them; the DMS login password is one line of standard input (or RAZ_DMS_PASSWORD).
int setup(Invocation& inv, const QString& cmf)
{
    const QString adp = inv.option(QStringLiteral("adp"));
    const bool rr = inv.flag(QStringLiteral("rr"));
    // Exactly one of --adp and --rr must be given: both, or neither, is a usage error.
    if (adp.isEmpty() == !rr) {
        inv.err << "raz-cli: usage: acct " << kUsage << '\n';
        return 2;
    }
    // The core starts only after the usage check, so a usage error costs no start-up.
    start(inv, cmf);
    raz::ZAZAVizavidivav& a = raz::app();
    // Stored under the id of the company that start has just made active.
    a.setACCTInterface(raz::company().Id(), rr ? 2 : 1);
    TAcctTables tables = TAcctTables::forActiveCompany();
    tables.OpenTables();
    // RAZ_DMS_PASSWORD wins; otherwise one trimmed line of standard input, which stays empty at
    // end of input rather than failing.
    QString password = qEnvironmentVariable("RAZ_DMS_PASSWORD");
    if (password.isEmpty()) {
        std::string line;
        if (std::getline(std::cin, line))
            password = QString::fromStdString(line).trimmed();
    }
    if (!rr) {
        // Splits at the last colon, so "db:5000" gives host "db" and port "5000"; ":5000", "db:x"
        // and a port above 65535 are rejected.
        const qsizetype colon = adp.lastIndexOf(QLatin1Char(':'));
        if (colon <= 0 || adp.mid(colon + 1).toUInt() == 0 || adp.mid(colon + 1).toUInt() > 65535)
            throw raz::RazError(QStringLiteral("--adp takes HOST:PORT"));
        const QString option = inv.option(QStringLiteral("option"), QStringLiteral("S")).toUpper();
        if (!QStringList{QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("V")}.contains(option))
            throw raz::RazError(QStringLiteral("--option takes S, P or V"));
        // The group defaults to ACCOUNTING, and the DMS user to the current user name, or MOX when
        // there is none.
        tables.setSettings(Table::Adp, {{QStringLiteral("HostDmsIpAddress"), adp.left(colon)},
                                        {QStringLiteral("PortNumber"), adp.mid(colon + 1)},
                                        {QStringLiteral("GroupName"), inv.option(QStringLiteral("group"), QStringLiteral("ACCOUNTING"))},
                                        {QStringLiteral("UserID"), inv.option(QStringLiteral("dms-user"), a.UserName().isEmpty() ? QStringLiteral("MOX") : a.UserName())},
                                        {QStringLiteral("LoginPassword"), password},
                                        {QStringLiteral("PostingOption"), option},
                                        {QStringLiteral("PostingTrigger"), inv.option(QStringLiteral("trigger"), QStringLiteral("O")).toUpper()}});
    } else {
        const QString code = inv.option(QStringLiteral("trans-code"), QStringLiteral("GEJ")).toUpper();
        if (code != QLatin1String("GEJ") && code != QLatin1String("CDJ"))
            throw raz::RazError(QStringLiteral("--trans-code takes GEJ or CDJ"));
        // The branch defaults to 01 and the client ID to the upper-cased CMF code.
        tables.setSettings(Table::Rr, {{QStringLiteral("HostDmsIpAddress"), QStringLiteral("JEX")},
                                       {QStringLiteral("ProcSysID"), inv.option(QStringLiteral("proc"), QStringLiteral("RRDMS"))},
                                       {QStringLiteral("BranchNo"), inv.option(QStringLiteral("branch"), QStringLiteral("01"))},
                                       {QStringLiteral("ClientID"), inv.option(QStringLiteral("client"), cmf.toUpper())},
                                       {QStringLiteral("LoginPassword"), password},
                                       {QStringLiteral("TransCode"), code},
                                       {QStringLiteral("PostingTrigger"), inv.option(QStringLiteral("trigger"), QStringLiteral("O")).toUpper()}});
    }
    // Runs after the settings are written, so the refreshed enabled state reflects them.
    tables.addStarterTemplate();
    tables.RefreshEnabled();
    const Table t = rr ? Table::Rr : Table::Adp;
    // Prints every column of the chosen table as name=value; a non-empty password column shows as
    // ****.
    for (const QString& column : tables.columns(t)) {
        const QString value = tables.setting(t, column);
        inv.out << column << '=' << (TAcctTables::isPassword(column) && !value.isEmpty() ? QStringLiteral("****") : value) << '\n';
    }
    return 0;
}

// The commands that reach the host: sign on, then run one job of the accounting dialog.
int hostJob(Invocation& inv, const QString& job, const QString& cmf)
{
    // --user is needed by every job, and --date only by post.
    const QString user = inv.option(QStringLiteral("user"));
    const QString day = inv.option(QStringLiteral("date"));
    if (user.isEmpty() || (job == QLatin1String("post") && day.isEmpty())) {
        inv.err << "raz-cli: usage: acct " << kUsage << '\n';
        return 2;
    }
    start(inv, cmf);
    raz::ZAZAVizavidivav& a = raz::app();
    // The link stays alive for the whole job, because the gateway and the posting both refer to
    // it.
    const std::unique_ptr<raz::THostLink> link = raz::cli::signOn(a, cmf, user);
    a.setUserName(user.trimmed().toUpper());
    raz::TGateway gateway(*link, raz::GatewaySettings::load(), a.LogsPath() + raz::HostLinkLog::FileName);
    TAcctTables tables = TAcctTables::forActiveCompany();
    // Checked before the tables are opened, so a company without an interface fails early.
    if (tables.activeInterface() == Interface::None)
        throw raz::RazError(QStringLiteral("No accounting interface is set up for %1 (raz-cli acct setup ...)").arg(cmf));
    tables.OpenTables();
    TAcctPosting posting(tables, *link, &gateway, a.HlinkPath());
    posting.setSilent(true);
    // The posting runs silent, and each message it shows goes to standard error instead.
    posting.onShow = [&inv](const QString&, const QString& message) { inv.err << message << '\n'; };
    if (job == QLatin1String("send"))
        return posting.SendTemplates(false) ? 0 : 1;
    if (job == QLatin1String("recover"))
        return posting.FetchTemplates(raz::company().NameById(raz::company().Id())) ? 0 : 1;
    // Only post requires the interface to be enabled; send and recover do not check it.
    if (!tables.InterfaceEnabled())
        throw raz::RazError(QStringLiteral("The accounting interface of %1 is not enabled (its settings are incomplete).").arg(cmf));
    const TAcctPostStatus::Row row = posting.PostDay(day);
    // One tab-separated row is printed: voucher date, status, reference, debit, credit and error
    // count; then each error line, indented.
    inv.out << row.voucherDate << '\t' << row.status << '\t' << row.reference << '\t' << row.debitAmount << '\t'
            << row.creditAmount << '\t' << row.errorCount << '\n';
    for (const QString& line : row.errorMessage.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        inv.out << "    " << line << '\n';
    // Exit code 0 only for the four success statuses; any other status exits with 1.
    const bool posted = row.status == statusText(PostStatus::PostedToGL) || row.status == statusText(PostStatus::PostedToWip)
        || row.status == statusText(PostStatus::PostedToDms) || row.status == statusText(PostStatus::ValidationSuccessful);
    return posted ? 0 : 1;
}

int runAcct(Invocation& inv)
{
    // The job word is removed before options are read, so it cannot be taken for an option value.
    const QString job = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    const QString cmf = inv.option(QStringLiteral("cmf"));
    static const QStringList jobs = {QStringLiteral("setup"), QStringLiteral("send"), QStringLiteral("recover"), QStringLiteral("post")};
    if (!jobs.contains(job) || cmf.isEmpty()) {
        inv.err << "raz-cli: usage: acct " << kUsage << '\n';
        return 2;
    }
    try {
        // Only RazError is turned into exit code 1 here.
        return job == QLatin1String("setup") ? setup(inv, cmf) : hostJob(inv, job, cmf);
    } catch (const raz::RazError& e) {
        inv.err << "raz-cli: " << e.text() << '\n';
        return 1;
    }
}

// Registered during static initialisation with the default Needs::Core, so acct runs without a
// display platform.
const bool registered = raz::cli::registerCommand(QStringLiteral("acct"), QString::fromLatin1(kUsage), &runAcct);

} // namespace
