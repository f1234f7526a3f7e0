/*
 * Builds TMoxVINInfo records from a VIN service answer, mapping slot n to the nth item name of
 * TVinParams.
 */
#include "vin/mox_vin_info.h"

#include "host/vin_params.h"

namespace raz {

TMoxVINInfo TMoxVINInfo::fromReply(const TVinParams& reply)
{
    TMoxVINInfo info;
    const QStringList& names = TVinParams::itemNames();
    for (int n = 1; n <= SlotCount; ++n)
        info.setSlot(n, reply.item(names.at(n - 1)));
    // An answer without an error code is recorded as success (20 zeros).
    if (info.slot(5).isEmpty())
        info.setSlot(5, NoErrors);
    return info;
}

TMoxVINInfo TMoxVINInfo::failure(const TVinParams* reply)
{
    TMoxVINInfo info;
    if (reply) {
        const QStringList& names = TVinParams::itemNames();
        // Only the request identifier, time and message are kept from a failed reply; every other
        // slot stays empty.
        for (int n : {21, 22, 24})
            info.setSlot(n, reply->item(names.at(n - 1)));
    }
    info.setSlot(23, QStringLiteral("ERROR"));
    info.setSlot(5, FailureText);
    return info;
}

} // namespace raz
