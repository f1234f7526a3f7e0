#pragma once

#include "vin/form_active_vin_explosion.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace raz {

class TGateway;
class VinLookup;

// Owns the hidden VIN decoder object for the maintenance data module and runs
// the shared VIN explosion that every validation engine's VIN handler calls.
class VinExplosionHost {
public:
    using Factory = std::function<std::unique_ptr<TFormActiveVinExplosion>()>;

    explicit VinExplosionHost(Factory factory);
    ~VinExplosionHost();

    // The usual factory: the local decoder over the vPIC database found for
    // the tables folder and the web decoder over the gateway (none: not
    // configured), both translating items by the lookup. The lookup and the
    // gateway are borrowed; nullptr lookup: items as decoded.
    static Factory standardFactory(const QString& tablesFolder, TFormActiveVinExplosion::Choice choice,
                                   const VinLookup* lookup = nullptr, TGateway* gateway = nullptr);
    // The client's factory: the standard one with the items translated into
    // the codes of the client's lists by the lookup table (read when the
    // decoder is created, kept while the factory lives).
    static Factory clientFactory(const QString& tablesFolder, TFormActiveVinExplosion::Choice choice,
                                 TGateway* gateway = nullptr);

    // The decoder object, created when missing. Creation errors are swallowed
    // (nullptr; the next call tries again); lastCreationError() tells why.
    TFormActiveVinExplosion* window();
    QString lastCreationError() const { return m_creationError; }

    // The shared VIN explosion: decodes the VIN and fills the value list with
    // lines of key=value. Throws RazError when no decoder can be created, or
    // when the decoded year is no valid date.
    void ExplodeVIN(const QString& vin, QStringList& values);

    // The explosion itself over a given decoder object.
    static void ExplodeVIN(TFormActiveVinExplosion& decoder, const QString& vin, QStringList& values);

    // The year text read as the year of the date "1/1/<year>", with four
    // digits; a year of one or two digits falls in the hundred years that
    // begin 50 years back. Throws RazError when that is no valid date.
    static QString fourDigitYear(const QString& year);

private:
    Factory m_factory;
    std::unique_ptr<TFormActiveVinExplosion> m_window;
    QString m_creationError;
};

} // namespace raz
