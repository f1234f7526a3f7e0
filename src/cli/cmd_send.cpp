#include "cli/cli_transmission.h"


namespace {

using raz::cli::Invocation;

const char* const kUsage =
    "--cmf C --user U --control C [--control C ...] [--consent yes|no] [--disposition A|SM|SD|cancel]";

// raz-cli send: sends registrations as one batch (questions answered from
// flags) and prints what became of each: control, outcome, status letter and
// text, then its messages (the host's and the run's), indented.
int runSend(Invocation& inv)
{
    const QStringList controls = inv.options(QStringLiteral("control"));
    if (controls.isEmpty()) {
        inv.err << "raz-cli: usage: send " << kUsage << '\n';
        return 2;
    }
    raz::cli::TransmissionSession session(inv);
    if (!inv.args.isEmpty()) {
        inv.err << "raz-cli: send: unexpected " << inv.args.join(QLatin1Char(' ')) << '\n';
        return 2;
    }
    raz::TSendReport report;
    session.run([&](raz::TTransmission& t) { report = t.SendRegistrations(controls); });
    raz::cli::printReport(inv, report);
    if (report.results.value(0).outcome == raz::TSendResult::Outcome::Unreachable)
        inv.err << "raz-cli: " << raz::TTransmission::ConnectionFailed << '\n';
    return report.remaining().isEmpty() ? 0 : 1;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("send"), QString::fromLatin1(kUsage), &runSend,
                                                  raz::cli::Needs::Fonts); // documents print after a run

} // namespace
