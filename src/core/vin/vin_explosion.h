#pragma once

#include "vin/vin_explosion_results.h"
#include "vin/vin_lookup.h"
#include "vin/vpic_decoder.h"

#include <QObject>
#include <QString>
#include <memory>

namespace raz {

// The VIN decoder component over the local vPIC decoder: setting the VIN
// decodes it at once and fills the results. Each decoded item (body, fuel,
// make, model, vehicle type) goes through the lookup; the result is the
// looked-up text with its flag set, or the decoded value when the lookup has
// none.
class TVINExplosion : public QObject {
public:
    // How much the decoder returns: everything, the vehicle only when the VIN
    // has no fault, or only the check.
    enum TReturnInfo { riAlways = 0, riIfNoErrors = 1, riNever = 2 };

    // Opens the vPIC database; throws RazError when it cannot.
    explicit TVINExplosion(const QString& databasePath, QObject* parent = nullptr);
    ~TVINExplosion() override;

    TReturnInfo ReturnInfo() const { return m_returnInfo; }
    void setReturnInfo(TReturnInfo value) { m_returnInfo = value; }
    // When set, the decoder corrects the VIN it decodes (see VpicDecoder).
    bool AllowFixup() const { return m_allowFixup; }
    void setAllowFixup(bool value) { m_allowFixup = value; }
    // The translation of decoded items; not owned. nullptr: values stand as decoded.
    void setLookup(const VinLookup* lookup) { m_lookup = lookup; }

    // Decodes the VIN (its first 17 characters). Throws what the lookup throws.
    void setVIN(const QString& vin);

    const VinExplosionResults& results() const { return m_results; }
    QString VIN() const { return m_results.vin; }
    QString Body() const { return m_results.body; }
    QString Fuel() const { return m_results.fuel; }
    QString Make() const { return m_results.make; }
    QString Model() const { return m_results.model; }
    QString VehType() const { return m_results.vehType; }
    QString Year() const { return m_results.year; }
    QString Price() const { return m_results.price; }
    int Weight() const { return m_results.weight; }
    bool Valid() const { return m_results.valid; }
    // True for an item whose result came from the lookup.
    bool LookedUp(VinLookup::Item item) const;
    QString StatusCode() const { return m_statusCode; }
    bool CheckDigitPassed() const { return m_checkDigitPassed; }
    QString VIN2() const { return m_vin2; }
    QString SpelledModel() const { return m_spelledModel; }
    // Everything the decoder made of the last VIN.
    const VpicVehicle& Vehicle() const { return m_vehicle; }

private:
    QString item(VinLookup::Item which, const QString& decoded);

    std::unique_ptr<VpicDecoder> m_decoder;
    const VinLookup* m_lookup = nullptr;
    TReturnInfo m_returnInfo = riAlways;
    bool m_allowFixup = false;

    VpicVehicle m_vehicle;
    VinExplosionResults m_results;
    bool m_lookedUp[5] = {};
    QString m_statusCode;
    bool m_checkDigitPassed = false;
    QString m_vin2;
    QString m_spelledModel;
};

} // namespace raz
