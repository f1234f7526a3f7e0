#include "vin/vin_web_decoder.h"

#include "app/raz_error.h"

namespace raz {

namespace {
QString notConfigured()
{
    return QStringLiteral("The VIN web service is not configured.");
}
} // namespace

bool UnconfiguredVinWebDecoder::configured() const
{
    return false;
}

void UnconfiguredVinWebDecoder::selfTest(const QString&)
{
    throw RazError(notConfigured());
}

VinExplosionResults UnconfiguredVinWebDecoder::explode(const QString&)
{
    throw RazError(notConfigured());
}

} // namespace raz
