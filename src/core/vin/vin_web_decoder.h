#pragma once

#include "vin/vin_explosion_results.h"

#include <QString>

namespace raz {

// The web-backed VIN decoder: vehicle data from the VIN web service, requested
// through the web-service gateway. The gateway's own decoder implements this.
class VinWebDecoder {
public:
    virtual ~VinWebDecoder() = default;

    // True when the gateway is there and holds the web-service account values.
    virtual bool configured() const = 0;

    // Readies decoding without a web request; throws RazError when this
    // decoder cannot work (the local decoder is then chosen).
    virtual void selfTest(const QString& vin) = 0;

    // One web request for the VIN; the results of the reply (valid or not).
    // Throws RazError when there is no reply.
    virtual VinExplosionResults explode(const QString& vin) = 0;
};

// Stands in until the gateway is built: never configured, never answers.
class UnconfiguredVinWebDecoder : public VinWebDecoder {
public:
    bool configured() const override;
    void selfTest(const QString& vin) override;
    VinExplosionResults explode(const QString& vin) override;
};

} // namespace raz
