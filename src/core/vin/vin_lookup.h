#pragma once

#include <QString>
#include <optional>

namespace raz {

// Turns the values a VIN decoder gives (vPIC names such as "Sedan/Saloon" or
// "Gasoline") into the client's own codes, for example through the lookup
// table. The decoders ask it once per item of every explosion.
class VinLookup {
public:
    enum class Item { Body, Fuel, Make, Model, VehType };

    virtual ~VinLookup() = default;

    // The client's text for a decoded value, or std::nullopt when it has none
    // (the value then stands as decoded). May throw RazError.
    virtual std::optional<QString> translate(Item item, const QString& decoded) const = 0;

    // "BodySource", "FuelSource", ...: the name under which an item's
    // translation is configured, for messages.
    static QString sourceName(Item item);
};

// Leaves every decoded value as it is.
class PassThroughVinLookup : public VinLookup {
public:
    std::optional<QString> translate(Item item, const QString& decoded) const override;
};

} // namespace raz
