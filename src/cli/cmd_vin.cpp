#include "cli/cli_app.h"
#include "cli/cli_sign_on.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "host/gateway.h"
#include "host/host_link.h"
#include "vin/lookup_table_vin_lookup.h"
#include "vin/vin_check.h"
#include "vin/vin_explosion_host.h"

#include <memory>

namespace {

using raz::TFormActiveVinExplosion;

int usage(raz::cli::Invocation& inv)
{
    inv.err << "usage: raz-cli vin check VIN\n"
               "       raz-cli vin decode VIN [--data-root DIR] [--decoder auto|web|local | --web]\n"
               "                              [--cmf C --user U]   (password from RAZ_PASSWORD or standard input)\n";
    return 2;
}

// "vin check VIN": the check digit alone. "vin decode VIN": the lines of the
// shared VIN explosion in the client's codes, with the station's decoder (--decoder overrides it,
// --web is --decoder web). The web decoder goes through the gateway and needs
// a sign-on (--cmf, --user); without one only the local decoder is there.
int runVin(raz::cli::Invocation& inv)
{
    QString decoder = inv.option(QStringLiteral("decoder"));
    if (inv.flag(QStringLiteral("web")))
        decoder = QStringLiteral("web");
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString user = inv.option(QStringLiteral("user"));
    const bool signOn = !cmf.isEmpty() || !user.isEmpty();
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
        raz::ZAZAVizavidivav& app = raz::cli::openApp(inv);
        const QString choice = decoder.isEmpty() ? app.VINDecoder() : decoder;
        const auto mode = TFormActiveVinExplosion::choiceFromSetting(choice);
        if (mode == TFormActiveVinExplosion::Choice::WebBacked && !signOn)
            throw raz::RazError(QStringLiteral("The web decoder needs a sign-on: --cmf C --user U"));
        std::unique_ptr<raz::THostLink> link;
        std::unique_ptr<raz::TGateway> gateway;
        if (signOn) {
            link = raz::cli::signOn(app, cmf, user);
            gateway = std::make_unique<raz::TGateway>(*link, raz::GatewaySettings::load(),
                                                      app.LogsPath() + raz::HostLinkLog::FileName);
        }
        // The lines carry the client's codes (the lookup groups VINMAKE, VINBODY...),
        // as the entry windows receive them; a value without a lookup row stays
        // as the decoder words it.
        std::unique_ptr<raz::LookupTableVinLookup> lookup;
        try {
            raz::TDatabase::instance().bind(QString::fromLatin1(raz::TDatabase::dbTbls), app.TblsPath());
            lookup = std::make_unique<raz::LookupTableVinLookup>();
        } catch (const raz::RazError& e) {
            inv.err << "warning: " << e.text() << " (items as decoded)\n";
        }
        raz::VinExplosionHost host(
            raz::VinExplosionHost::standardFactory(app.TblsPath(), mode, lookup.get(), gateway.get()));
        QStringList values;
        host.ExplodeVIN(vin, values);
        for (const QString& line : values)
            inv.out << line << '\n';
        return values.contains(QStringLiteral("VALID=TRUE")) ? 0 : 1;
    }
    return usage(inv);
}

const bool registered =
    raz::cli::registerCommand(QStringLiteral("vin"), QStringLiteral("check VIN | decode VIN [--data-root DIR] [--decoder auto|web|local | --web] [--cmf C --user U]"), &runVin);

} // namespace
