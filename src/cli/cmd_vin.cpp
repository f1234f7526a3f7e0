#include "cli/cli_app.h"

#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "vin/vin_check.h"
#include "vin/vin_explosion_host.h"

namespace {

using raz::TFormActiveVinExplosion;

int usage(raz::cli::Invocation& inv)
{
    inv.err << "usage: raz-cli vin check VIN\n"
               "       raz-cli vin decode VIN [--data-root DIR] [--decoder auto|web|local]\n";
    return 2;
}

// "vin check VIN": the check digit alone. "vin decode VIN": the lines of the
// shared VIN explosion, with the station's decoder (--decoder overrides it).
int runVin(raz::cli::Invocation& inv)
{
    const QString decoder = inv.option(QStringLiteral("decoder"));
    if (inv.args.size() != 2)
        return usage(inv);
    const QString verb = inv.args.at(0);
    const QString vin = inv.args.at(1);

    if (verb == QLatin1String("check")) {
        const bool valid = raz::vinCheckDigitPassed(vin);
        inv.out << (valid ? "valid" : "invalid") << '\n';
        return valid ? 0 : 1;
    }
    if (verb == QLatin1String("decode")) {
        raz::LogPrompt prompt([&inv](raz::Prompt::Kind kind, const QString& text) {
            inv.err << raz::promptKindName(kind) << ": " << text << '\n';
        });
        raz::ScopedPrompt scoped(&prompt);
        const raz::ZAZAVizavidivav& app = raz::cli::openApp(inv);
        const QString choice = decoder.isEmpty() ? app.VINDecoder() : decoder;
        raz::VinExplosionHost host(raz::VinExplosionHost::standardFactory(
            app.TblsPath(), TFormActiveVinExplosion::choiceFromSetting(choice)));
        QStringList values;
        host.ExplodeVIN(vin, values);
        for (const QString& line : values)
            inv.out << line << '\n';
        return values.contains(QStringLiteral("VALID=TRUE")) ? 0 : 1;
    }
    return usage(inv);
}

const bool registered =
    raz::cli::registerCommand(QStringLiteral("vin"), QStringLiteral("check VIN | decode VIN [--data-root DIR] [--decoder auto|web|local]"), &runVin);

} // namespace
