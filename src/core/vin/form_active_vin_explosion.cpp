/*
 * Holds a local VIN decoder and a web decoder, chooses the active one in the constructor, and
 * routes Explode to it. The local decoder becomes a Qt child of this object. The web decoder is
 * held in a unique_ptr and is never null. Explode keeps the last web VIN so that it can skip
 * repeated web requests, and it turns decoder exceptions into lastError plus empty results for
 * that VIN.
 */
#include "vin/form_active_vin_explosion.h"

#include "app/raz_error.h"

namespace raz {

QString TFormActiveVinExplosion::testVin()
{
    return QStringLiteral("12345678901234567");
}

TFormActiveVinExplosion::Choice TFormActiveVinExplosion::choiceFromSetting(const QString& text)
{
    // Case and surrounding blanks are ignored, so " Web " forces the web decoder and "" means
    // Automatic.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("web"))
        return Choice::WebBacked;
    if (t == QLatin1String("local"))
        return Choice::Local;
    return Choice::Automatic;
}

TFormActiveVinExplosion::TFormActiveVinExplosion(std::unique_ptr<TVINExplosion> vinExplosion,
                                                 std::unique_ptr<VinWebDecoder> moxVinExplosion, Choice choice,
                                                 QObject* parent)
    : QObject(parent), m_moxVinExplosion(std::move(moxVinExplosion))
{
    // Checked before anything else, because later steps dereference the local decoder.
    if (!vinExplosion)
        throw RazError(QStringLiteral("No local VIN decoder."));
    // Ownership moves to the Qt parent set below, so the object is deleted together with this one.
    m_vinExplosion = vinExplosion.release();
    if (!m_moxVinExplosion)
        m_moxVinExplosion = std::make_unique<UnconfiguredVinWebDecoder>();
    setObjectName(QStringLiteral("FormActiveVinExplosion"));
    m_vinExplosion->setParent(this);
    m_vinExplosion->setObjectName(QStringLiteral("VINExplosion"));
    // riAlways makes setVIN fill vehicle data even when the decoding reports errors.
    m_vinExplosion->setReturnInfo(TVINExplosion::riAlways);
    m_vinExplosion->setAllowFixup(false);

    switch (choice) {
    case Choice::Local:
        m_mode = Mode::Local;
        break;
    case Choice::WebBacked:
        m_mode = Mode::WebBacked;
        break;
    case Choice::Automatic:
        // Automatic starts as Local and switches only after a configured web decoder passes its
        // self-test. Any std::exception keeps Local. A forced WebBacked choice is never tested.
        m_mode = Mode::Local;
        if (m_moxVinExplosion->configured()) {
            try {
                m_moxVinExplosion->selfTest(testVin());
                m_mode = Mode::WebBacked;
            } catch (const std::exception&) {
                // A web decoder that cannot work leaves the local one active.
            }
        }
        break;
    }
}

TFormActiveVinExplosion::~TFormActiveVinExplosion() = default;

QString TFormActiveVinExplosion::Description() const
{
    return QStringLiteral("VIN Explosion powered by")
        + (m_mode == Mode::WebBacked ? QStringLiteral(" Vintelligence") : QStringLiteral(" NHTSA vPIC"));
}

void TFormActiveVinExplosion::Explode(const QString& vin)
{
    const QString trimmed = vin.trimmed();
    // The error text is cleared even on a cached return, while the earlier results are kept.
    m_lastError.clear();
    try {
        if (m_mode == Mode::WebBacked) {
            if (trimmed == m_lastWebVin && !m_lastWebVin.isEmpty() && !m_forceVinRefresh)
                return;
            // Clearing before the request means that if explode throws, no VIN is cached and the
            // next call for the same VIN asks again.
            m_lastWebVin.clear();
            m_results = m_moxVinExplosion->explode(trimmed);
            m_lastWebVin = trimmed;
        } else {
            m_vinExplosion->setVIN(trimmed);
            m_results = m_vinExplosion->results();
        }
    } catch (const RazError& e) {
        m_lastError = e.text();
        // The reset results carry only the trimmed VIN, so callers can see which VIN failed.
        m_results = VinExplosionResults();
        m_results.vin = trimmed;
    } catch (const std::exception& e) {
        m_lastError = QString::fromUtf8(e.what());
        m_results = VinExplosionResults();
        m_results.vin = trimmed;
    }
}

} // namespace raz
