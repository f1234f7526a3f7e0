#include "vin/vin_explosion_host.h"

#include "app/clock.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "vin/lookup_table_vin_lookup.h"
#include "vin/vin_check.h"
#include "vin/mox_vin_explosion.h"
#include "vin/vpic_location.h"

namespace raz {

namespace {

void setValue(QStringList& values, const QString& key, const QString& value)
{
    values << key + QLatin1Char('=') + value;
}

} // namespace

VinExplosionHost::VinExplosionHost(Factory factory) : m_factory(std::move(factory)) {}

VinExplosionHost::~VinExplosionHost() = default;

VinExplosionHost::Factory VinExplosionHost::standardFactory(const QString& tablesFolder,
                                                            TFormActiveVinExplosion::Choice choice,
                                                            const VinLookup* lookup, TGateway* gateway)
{
    // The lookup and gateway pointers are captured as they are, so they must outlive every call.
    // Each call opens the database anew and passes on whatever the TVINExplosion constructor
    // throws.
    return [tablesFolder, choice, lookup, gateway]() {
        auto local = std::make_unique<TVINExplosion>(VpicLocation::databasePath(tablesFolder));
        local->setLookup(lookup);
        std::unique_ptr<VinWebDecoder> web;
        if (gateway)
            web = std::make_unique<TMoxVINExplosion>(*gateway, lookup);
        else
            web = std::make_unique<UnconfiguredVinWebDecoder>();
        return std::make_unique<TFormActiveVinExplosion>(std::move(local), std::move(web), choice);
    };
}

VinExplosionHost::Factory VinExplosionHost::clientFactory(const QString& tablesFolder,
                                                          TFormActiveVinExplosion::Choice choice, TGateway* gateway)
{
    // The shared pointer lets every copy of the factory share one lookup table, made on the first
    // call. The decoder borrows it, and m_window is destroyed before m_factory because members are
    // destroyed in reverse order.
    auto lookup = std::make_shared<std::unique_ptr<LookupTableVinLookup>>();
    return [tablesFolder, choice, gateway, lookup]() {
        if (!*lookup)
            *lookup = std::make_unique<LookupTableVinLookup>();
        return standardFactory(tablesFolder, choice, lookup->get(), gateway)();
    };
}

TFormActiveVinExplosion* VinExplosionHost::window()
{
    if (!m_window) {
        // Exception types other than these two pass out of window(). After a failure m_window
        // stays null, so the next call tries again.
        try {
            m_window = m_factory();
            m_creationError.clear();
        } catch (const RazError& e) {
            m_creationError = e.text();
        } catch (const std::exception& e) {
            m_creationError = QString::fromUtf8(e.what());
        }
    }
    return m_window.get();
}

void VinExplosionHost::ExplodeVIN(const QString& vin, QStringList& values)
{
    TFormActiveVinExplosion* decoder = window();
    if (!decoder)
        throw RazError(m_creationError);
    ExplodeVIN(*decoder, vin, values);
}

void VinExplosionHost::ExplodeVIN(TFormActiveVinExplosion& decoder, const QString& vin, QStringList& values)
{
    decoder.Explode(vin);
    const VinExplosionResults& r = decoder.results();
    // A 17-character VIN (model year 1981 on) that fails the check digit is
    // invalid whatever a decoder (the web service's among them) made of it.
    bool checkFailed = false;
    // Example: a 17-character VIN that fails the check digit passes with year "1975" and fails
    // with "1985", "85" or an unreadable year. VINs of any other trimmed length skip this check.
    if (r.valid && vin.trimmed().size() == 17 && !vinCheckDigitPassed(vin.trimmed().toUpper())) {
        bool known = false;
        const int year = r.year.trimmed().toInt(&known);
        checkFailed = !known || year >= 1981 || (r.year.trimmed().size() <= 2);
    }
    if (!r.valid || checkFailed) {
        // The warning depends on the untrimmed length, but VALID=FALSE is written either way.
        if (vin.size() > 16)
            Prompt::current().warning(QStringLiteral("Invalid VIN entered. Check digit failure."));
        values.clear();
        setValue(values, QStringLiteral("VALID"), QStringLiteral("FALSE"));
        return;
    }
    // The year is read first: a year that is no date ends the explosion with
    // the list as it was.
    const QString year = r.year.trimmed();
    // An empty year skips fourDigitYear and yields an empty Year line.
    const QString fullYear = year.isEmpty() ? QString() : fourDigitYear(year);

    values.clear();
    setValue(values, QStringLiteral("Type"), r.vehType);
    setValue(values, QStringLiteral("Make"), r.make);
    setValue(values, QStringLiteral("Fuel"), r.fuel);
    setValue(values, QStringLiteral("Year"), fullYear);
    setValue(values, QStringLiteral("Body"), r.body);
    setValue(values, QStringLiteral("Model"), r.model);
    // A price beginning with 9999 is written as an empty value.
    setValue(values, QStringLiteral("Price"), r.price.startsWith(QLatin1String("9999")) ? QString() : r.price);
    setValue(values, QStringLiteral("Weight"), QString::number(r.weight));
    setValue(values, QStringLiteral("VALID"), QStringLiteral("TRUE"));
}

QString VinExplosionHost::fourDigitYear(const QString& year)
{
    const QString text = year.trimmed();
    bool digits = !text.isEmpty() && text.size() <= 4;
    for (const QChar c : text)
        digits = digits && c.isDigit() && c.unicode() < 128;
    int y = digits ? text.toInt() : 0;
    // Example: with a century base of 1975, "80" becomes 1980, and "10" becomes 1910 and then 2010
    // because it falls below the base.
    if (digits && text.size() <= 2) {
        // A short year falls within the hundred years that begin 50 years back.
        const int centuryBase = Clock::today().year() - 50;
        y += centuryBase / 100 * 100;
        if (y < centuryBase)
            y += 100;
    }
    // Three or four digits stand as given, so "999" gives "0999". Non-digits, five or more
    // characters, and "000" or "0000" (year 0) throw.
    if (!digits || y < 1 || y > 9999)
        throw RazError(QStringLiteral("'1/1/%1' is not a valid date").arg(text));
    return QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
}

} // namespace raz
