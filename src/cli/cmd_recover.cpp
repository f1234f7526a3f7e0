#include "app/clock.h"
#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "cli/cli_transmission.h"
#include "upkeep/recovery.h"
#include "host/recovery_list.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage = "--cmf C --user U [--list [--type R|I|G|P] [--from yyyy-mm-dd] [--to yyyy-mm-dd] | --control C ...] "
                           "[--replace]";

QDate dateOption(Invocation& inv, const char* name, const QDate& fallback)
{
    const QString text = inv.option(QString::fromLatin1(name));
    if (text.isEmpty())
        return fallback;
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid())
        throw raz::RazError(QStringLiteral("--%1 takes a date yyyy-mm-dd, not %2").arg(QLatin1String(name), text));
    return d;
}

// raz-cli recover: fetches transactions back from the host. --list first asks
// the host for its recovery list (from yesterday to today unless given) and
// adds it to the company's "Recover.txt"; --control adds numbers; then every
// number of the list is recovered and printed with its status. A number that
// exists already is replaced only with --replace. Numbers that failed stay in
// "Recover.txt" for the next run.
int runRecover(Invocation& inv)
{
    const bool wantList = inv.flag(QStringLiteral("list"));
    const bool replace = inv.flag(QStringLiteral("replace"));
    const QString type = inv.option(QStringLiteral("type"), QStringLiteral("G")).toUpper();
    const QDate from = dateOption(inv, "from", raz::Clock::today().addDays(-1));
    const QDate to = dateOption(inv, "to", raz::Clock::today());
    const QStringList controls = inv.options(QStringLiteral("control"));
    raz::LogPrompt prompt;
    if (replace)
        prompt.preset(QStringLiteral("already exists"), raz::Prompt::Yes);
    raz::ScopedPrompt scoped(&prompt);
    raz::cli::TransmissionSession session(inv);
    if (!inv.args.isEmpty()) {
        inv.err << "raz-cli: usage: recover " << kUsage << '\n';
        return 2;
    }
    raz::TRecoveryList list(raz::company().CompanyPath());
    list.load();
    for (const QString& c : controls)
        list.add(c.toUpper()); // typed numbers, as the host keeps them
    raz::TdmHost& host = session.host();
    if (!raz::TRecovery::OpenHost(host))
        return 1;
    if (wantList) {
        QStringList found;
        bool ok = false;
        session.run([&](raz::TTransmission& t) { ok = t.RecoveryList(type, found, false, from, to); });
        for (const QString& c : found)
            list.add(c);
        if (!ok) {
            host.Close();
            return 1;
        }
        if (found.isEmpty())
            inv.out << "No transaction found.\n";
    }
    raz::TRecovery recovery(host, raz::TransmissionSettings::fromApplication(), session.registrations(), &session.inquiries());
    recovery.RecoverAll(list, true);
    host.Close();
    list.save();
    bool ok = true;
    for (const QString& c : list.controls()) {
        const QString status = list.status(c);
        inv.out << c << '\t' << status << '\n';
        ok = ok && status == raz::TRecoveryList::Successful;
    }
    return ok ? 0 : 1;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("recover"), QString::fromLatin1(kUsage), &runRecover,
                                                  raz::cli::Needs::Fonts); // documents print after a run

} // namespace
