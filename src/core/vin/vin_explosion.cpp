/*
 * Local VIN decoder. setVIN decodes with VpicDecoder, fills VinExplosionResults, and records which
 * items the optional lookup translated. returnInfo decides whether vehicle details are kept or
 * reduced to the identity fields. All per-VIN state is reset at the start of each setVIN.
 */
#include "vin/vin_explosion.h"

namespace raz {

namespace {

// Weight reported when the decoder gives none.
constexpr int kNoWeight = 9999;

// The short model name: without '-', '/' and '\', up to the first blank.
QString spelled(const QString& model)
{
    // For example, "F-150 XL" becomes "F150".
    QString s = model;
    s.remove(u'-');
    s.remove(u'/');
    s.remove(u'\\');
    const int blank = s.indexOf(u' ');
    return blank < 0 ? s : s.left(blank);
}

QString rightTrimmed(const QString& text)
{
    // Removes only trailing whitespace.
    int end = int(text.size());
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

TVINExplosion::TVINExplosion(const QString& databasePath, QObject* parent)
    : QObject(parent), m_decoder(std::make_unique<VpicDecoder>(databasePath))
{
}

TVINExplosion::~TVINExplosion() = default;

bool TVINExplosion::LookedUp(VinLookup::Item item) const
{
    // True only when the last setVIN translated this item through the lookup.
    return m_lookedUp[int(item)];
}

QString TVINExplosion::item(VinLookup::Item which, const QString& decoded)
{
    if (!m_lookup || decoded.isEmpty())
        return decoded;
    const std::optional<QString> text = m_lookup->translate(which, decoded);
    if (!text)
        return decoded;
    // The flag is set only when the lookup returned a code, not when the decoded text is passed
    // through.
    m_lookedUp[int(which)] = true;
    return *text;
}

void TVINExplosion::setVIN(const QString& vin)
{
    // The results and lookup flags are reset so that nothing from the previous VIN survives.
    m_results = VinExplosionResults();
    std::fill(std::begin(m_lookedUp), std::end(m_lookedUp), false);
    // Only the first 17 characters are decoded; longer input is cut.
    m_vehicle = m_decoder->decode(vin.left(17), m_allowFixup);

    // VIN, status, validity and check-digit result are taken before the vehicle may be reduced
    // below.
    m_results.vin = m_vehicle.vin;
    m_statusCode = m_vehicle.status;
    m_results.valid = m_vehicle.valid();
    m_checkDigitPassed = m_vehicle.checkDigitPassed;
    m_vin2 = m_vehicle.decodedVin;

    // With any other returnInfo, or with riIfNoErrors on an invalid decode, only the VIN, decoded
    // VIN, status and check-digit flag are kept, and the other vehicle fields take their defaults.
    const bool vehicle = m_returnInfo == riAlways || (m_returnInfo == riIfNoErrors && m_vehicle.valid());
    if (!vehicle) {
        m_vehicle = VpicVehicle{m_vehicle.vin, m_vehicle.decodedVin, m_vehicle.status, m_vehicle.checkDigitPassed};
    }
    // A year of 0 becomes empty text rather than "0".
    m_results.year = m_vehicle.year ? QString::number(m_vehicle.year) : QString();
    m_results.price = m_vehicle.price;
    // A missing weight is reported as 9999 instead of 0.
    m_results.weight = m_vehicle.weightPounds.value_or(kNoWeight);
    m_spelledModel = spelled(m_vehicle.model);

    m_results.body = item(VinLookup::Item::Body, m_vehicle.bodyClass);
    m_results.fuel = item(VinLookup::Item::Fuel, m_vehicle.fuelType);
    m_results.make = item(VinLookup::Item::Make, rightTrimmed(m_vehicle.make));
    m_results.model = item(VinLookup::Item::Model, m_vehicle.model);
    m_results.vehType = item(VinLookup::Item::VehType, m_vehicle.vehicleType);
}

} // namespace raz
