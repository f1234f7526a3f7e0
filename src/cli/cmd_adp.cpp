/*
 * Registers the adp command. Setup stores the ADP deal recovery's DMS host, port, optional timeout
 * and group list for a company. Recover queues deal numbers, runs the recovery and prints each
 * deal's status. All options are taken out first, so whatever remains in args is the list of deal
 * numbers. Usage problems exit with 2 before the core starts, and a RazError exits with 1.
 */
#include "cli/cli_command.h"
#include "cli/cli_startup.h"
#include "cli/cli_transmission.h"

#include "accounting/adp_recovery.h"
#include "accounting/adp_request.h"
#include "app/raz_error.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage = "setup --cmf C --dms HOST:PORT [--group G]... [--timeout S] | recover --cmf C DEAL...";

// raz-cli adp: the ADP deal recovery's settings, and the recovery of deal
// numbers into deal files in ImportDir (one line per deal: number, tab, status).
int runAdp(Invocation& inv)
{
    const QString job = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString dms = inv.option(QStringLiteral("dms"));
    const QStringList groups = inv.options(QStringLiteral("group"));
    const QString timeout = inv.option(QStringLiteral("timeout"));
    const bool setup = job == QLatin1String("setup");
    // Setup needs --dms; recover needs at least one deal number; both need --cmf.
    if (cmf.isEmpty() || (!setup && job != QLatin1String("recover")) || (setup && dms.isEmpty()) || (!setup && inv.args.isEmpty())) {
        inv.err << "raz-cli: usage: adp " << kUsage << '\n';
        return 2;
    }
    // Every remaining word is checked, trimmed and upper-cased, before anything starts; one bad
    // word ends with 2.
    for (const QString& deal : std::as_const(inv.args)) {
        if (!raz::acct::AdpRequest::isDealNumber(deal.trimmed().toUpper())) {
            inv.err << "raz-cli: a deal number has letters and digits only: " << deal << '\n';
            return 2;
        }
    }
    try {
        const int errors = raz::cli::startCoreCounting(inv);
        if (errors > 0)
            throw raz::RazError(QStringLiteral("start-up finished with %1 error(s)").arg(errors));
        raz::cli::activateCompany(cmf);
        raz::acct::TAdpRecovery recovery;
        recovery.OpenTables();
        if (setup) {
            const qsizetype colon = dms.lastIndexOf(QLatin1Char(':'));
            // Splits at the last colon; a colon at the start, a port of 0 or non-numeric text, or
            // a port above 65535 is rejected.
            if (colon <= 0 || dms.mid(colon + 1).toUInt() == 0 || dms.mid(colon + 1).toUInt() > 65535)
                throw raz::RazError(QStringLiteral("--dms takes HOST:PORT"));
            QList<QPair<QString, QVariant>> values = {{QStringLiteral("HostDmsIpAddress"), dms.left(colon).toUpper()},
                                                      {QStringLiteral("PortNumber"), dms.mid(colon + 1)},
                                                      {QStringLiteral("Enabled"), true}};
            // TimeOut is written only when given; non-numeric text becomes 0 through toInt.
            if (!timeout.isEmpty())
                values.append({QStringLiteral("TimeOut"), timeout.toInt()});
            recovery.setSettings(values);
            // All stored groups are deleted and the given ones added, so the list is replaced, and
            // no --group at all leaves it empty.
            for (const QString& g : recovery.groups())
                recovery.deleteGroup(g);
            for (const QString& g : groups)
                recovery.addGroup(g);
            inv.out << "groups\t" << recovery.groups().join(QLatin1Char(',')) << '\n';
            return 0;
        }
        recovery.CloseTables();
        for (const QString& deal : std::as_const(inv.args))
            recovery.addDeal(deal);
        const bool connected = recovery.RecoverDeals();
        int failed = 0;
        // Every deal is printed with its status, and any status other than Recovered counts as
        // failed.
        for (const auto& [number, status] : recovery.deals()) {
            inv.out << number << '\t' << status << '\n';
            if (status != raz::acct::TAdpRecovery::Recovered)
                ++failed;
        }
        recovery.CloseTables();
        // Exit code 0 only when the recovery connected and every deal was recovered.
        return connected && failed == 0 ? 0 : 1;
    } catch (const raz::RazError& e) {
        inv.err << "raz-cli: " << e.text() << '\n';
        return 1;
    }
}

// Registered during static initialisation with the default Needs::Core.
const bool registered = raz::cli::registerCommand(QStringLiteral("adp"), QString::fromLatin1(kUsage), &runAdp);

} // namespace
