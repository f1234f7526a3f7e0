#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "cli/cli_startup.h"
#include "cli/cli_transmission.h"
#include "upkeep/repair_run.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage = "[--cmf C]   (without --cmf every company)";

// raz-cli repair: checks and repairs the tables of one company (or of every
// company) against the base folder. One line per action; the last line is
// "Rebuild Successful" or "Rebuild Failed" for each company.
int runRepair(Invocation& inv)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    if (raz::cli::startCoreCounting(inv) > 0)
        return 1;
    QList<int> ids;
    if (!cmf.isEmpty()) {
        raz::cli::activateCompany(cmf);
        ids << raz::company().Id();
    } else {
        for (const auto& entry : raz::company().List())
            ids << entry.second;
    }
    bool ok = true;
    for (int id : ids) {
        inv.out << "Repairing " << raz::company().NameById(id) << '\n';
        inv.out.flush();
        const raz::TRepairRun::Result r = raz::TRepairRun::repairCompany(id);
        for (const QString& a : r.actions)
            inv.out << a << '\n';
        for (const QString& e : r.errors)
            inv.err << e << '\n';
        inv.out << raz::company().NameById(id) << '\t' << (r.ok ? "Rebuild Successful" : "Rebuild Failed") << '\n';
        ok = ok && r.ok;
    }
    return ok ? 0 : 1;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("repair"), QString::fromLatin1(kUsage), &runRepair);

} // namespace
