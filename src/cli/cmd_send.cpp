#include "cli/cli_transmission.h"

#include "app/prompt.h"
#include "host/record_fields.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage =
    "--cmf C --user U --control C [--control C ...] [--consent yes|no] [--disposition A|SM|SD|cancel]";

// Prints one line per control number: control, status letter, status text;
// then the host's messages, indented.
void report(Invocation& inv, raz::TDataSet& regt, const QString& control)
{
    using namespace raz::recordfields;
    if (!regt.locate(QStringLiteral("Control"), {control})) {
        inv.out << control << "\t?\tRecord not found.\n";
        return;
    }
    inv.out << control << '\t' << text(regt, QStringLiteral("TransactionStatus")) << '\t'
            << text(regt, QStringLiteral("MOXL1")) << '\n';
    for (int i = 1; i <= 10; ++i) {
        const QString m = text(regt, QStringLiteral("Msg%1").arg(i));
        if (!m.isEmpty())
            inv.out << "    " << m << '\n';
    }
}

// raz-cli send: sends registrations as one batch (questions answered from flags).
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
    QStringList completed = controls;
    QStringList messages;
    session.transmission().SendRegistrations(completed, messages);
    for (const QString& control : controls)
        report(inv, session.registrations(), control.trimmed());
    // What no record holds: the connection, a missing record.
    for (const QString& m : messages)
        if (m == raz::TTransmission::ConnectionFailed)
            inv.err << "raz-cli: " << m << '\n';
    return completed.size() == controls.size() ? 0 : 1;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("send"), QString::fromLatin1(kUsage), &runSend);

} // namespace
