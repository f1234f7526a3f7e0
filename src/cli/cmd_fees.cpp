/*
 * Asks the host for one registration's fees inside a transmission session and writes the host
 * messages to standard error. When the host accepts, it prints the fee lines unpacked from the
 * record's Section9 column, then the EFTAmount total with two decimals. A refusal exits with 1 and
 * prints no fees.
 */
#include "cli/cli_transmission.h"

#include "host/record_fields.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage = "--cmf C --user U --control C";

// raz-cli fees: asks the host for a registration's fees and prints the fee
// lines ("text<TAB>amount") and the total.
int runFees(Invocation& inv)
{
    const QString control = inv.option(QStringLiteral("control"));
    if (control.isEmpty()) {
        inv.err << "raz-cli: usage: fees " << kUsage << '\n';
        return 2;
    }
    raz::cli::TransmissionSession session(inv);
    QStringList messages;
    bool accepted = false;
    session.run([&](raz::TTransmission& t) { t.FeeInquiry(control, &messages, &accepted); });
    for (const QString& m : messages)
        inv.err << "    " << m << '\n';
    if (!accepted)
        return 1;
    using namespace raz::recordfields;
    raz::TDataSet& regt = session.registrations();
    regt.locate(QStringLiteral("Control"), {control.trimmed()});
    // Section9 holds "|"-separated name=value items. Only names starting with FeeLine are printed,
    // with the value split at its first ";" into text and amount. Example: "FeeLine1=Title
    // fee;15.00" prints "Title fee<TAB>15.00".
    for (const QString& item : text(regt, QStringLiteral("Section9")).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char('='), 0, 0);
        const QString value = item.section(QLatin1Char('='), 1);
        if (name.startsWith(QLatin1String("FeeLine")))
            inv.out << value.section(QLatin1Char(';'), 0, 0) << '\t' << value.section(QLatin1Char(';'), 1) << '\n';
    }
    inv.out << "Total\t" << QString::number(amount(regt, QStringLiteral("EFTAmount")), 'f', 2) << '\n';
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("fees"), QString::fromLatin1(kUsage), &runFees);

} // namespace
