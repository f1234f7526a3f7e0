/*
 * Backs out one completed registration through the host. It checks --control, runs BackOut inside
 * a transmission session, then prints the record's control, TransactionStatus and MOXL1
 * (tab-separated) and each host message indented. Exit codes are 2 when --control is missing, 1
 * when the host did not accept, and 0 otherwise.
 */
#include "cli/cli_transmission.h"

#include "host/record_fields.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage = "--cmf C --user U --control C --disposition warehouse|inventory --reason A-G --text \"...\"";

// raz-cli backout: backs out a completed registration.
int runBackout(Invocation& inv)
{
    const QString control = inv.option(QStringLiteral("control"));
    if (control.isEmpty()) {
        inv.err << "raz-cli: usage: backout " << kUsage << '\n';
        return 2;
    }
    raz::cli::TransmissionSession session(inv, true);
    QStringList messages;
    bool accepted = false;
    session.run([&](raz::TTransmission& t) { accepted = t.BackOut(control, &messages); });
    using namespace raz::recordfields;
    raz::TDataSet& regt = session.registrations();
    // The status line appears only when the trimmed control number is found among the session's
    // registrations; the host messages are printed either way.
    if (regt.locate(QStringLiteral("Control"), {control.trimmed()}))
        inv.out << control.trimmed() << '\t' << text(regt, QStringLiteral("TransactionStatus")) << '\t'
                << text(regt, QStringLiteral("MOXL1")) << '\n';
    for (const QString& m : messages)
        inv.out << "    " << m << '\n';
    return accepted ? 0 : 1;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("backout"), QString::fromLatin1(kUsage), &runBackout,
                                                  raz::cli::Needs::Fonts); // documents print after a run

} // namespace
