#pragma once

#include "vin/vin_explosion.h"
#include "vin/vin_explosion_results.h"
#include "vin/vin_web_decoder.h"

#include <QObject>
#include <QString>
#include <memory>

namespace raz {

// The hidden object that holds both VIN decoders, decides once at creation
// which one is active, and explodes VINs with it.
//
// The choice: the web-backed decoder unless the gateway is not configured or
// it fails its self-test with the test VIN, in which case the local vPIC
// decoder; a station setting can force either.
class TFormActiveVinExplosion : public QObject {
public:
    enum class Mode { WebBacked, Local };
    // The station setting: Automatic, or force one decoder.
    enum class Choice { Automatic, WebBacked, Local };

    // The VIN the web-backed decoder is tried with.
    static QString testVin();
    // Reads a setting text: "web" or "local" (any case) force a decoder; anything else is automatic.
    static Choice choiceFromSetting(const QString& text);

    // Takes both decoders (the local one must exist) and chooses.
    TFormActiveVinExplosion(std::unique_ptr<TVINExplosion> vinExplosion, std::unique_ptr<VinWebDecoder> moxVinExplosion,
                            Choice choice = Choice::Automatic, QObject* parent = nullptr);
    ~TFormActiveVinExplosion() override;

    Mode mode() const { return m_mode; }
    // "VIN Explosion powered by" and the source of the active decoder's data.
    QString Description() const;

    // Decodes the trimmed VIN with the active decoder and fills the results.
    // The web-backed decoder is asked once per VIN: exploding the VIN of the
    // last explosion again keeps its results, unless ForceVinRefresh is set.
    // A failing decoder leaves results that belong to this VIN: empty and not valid.
    void Explode(const QString& vin);

    const VinExplosionResults& results() const { return m_results; }
    // Why the last explosion failed; empty when it did not.
    QString lastError() const { return m_lastError; }

    bool ForceVinRefresh() const { return m_forceVinRefresh; }
    void setForceVinRefresh(bool value) { m_forceVinRefresh = value; }

    TVINExplosion& VINExplosion() { return *m_vinExplosion; }
    VinWebDecoder& MoxVINExplosion() { return *m_moxVinExplosion; }

private:
    TVINExplosion* m_vinExplosion = nullptr; // a child

    std::unique_ptr<VinWebDecoder> m_moxVinExplosion;
    Mode m_mode = Mode::Local;
    VinExplosionResults m_results;
    QString m_lastWebVin;
    QString m_lastError;
    bool m_forceVinRefresh = false;
};

} // namespace raz
