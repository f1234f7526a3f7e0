#pragma once

#include <QString>
#include <array>

namespace raz {

class TVinParams;

// The decoded vehicle record of the web-backed VIN decoder: 24 text slots,
// filled in order from the items of the VIN web service's answer
// (TVinParams::itemNames). Slot 1 vehicle type, 2 make, 3 model year, 4 VIN,
// 5 error code (20 zeros when the decoding succeeded), 8 fuel, 10 model,
// 11 list price, 12 weight, 13 body, 23 status; the rest as the service sends them.
struct TMoxVINInfo {
    static constexpr int SlotCount = 24;
    static inline const QString NoErrors = QString(20, u'0');
    static inline const QString FailureText = QStringLiteral("Unable to collect VIN information");

    std::array<QString, SlotCount> slots;

    // Slot n (1 to 24).
    const QString& slot(int n) const { return slots.at(static_cast<size_t>(n - 1)); }
    void setSlot(int n, const QString& value) { slots.at(static_cast<size_t>(n - 1)) = value.trimmed(); }

    // The record of an answer; an empty error code becomes 20 zeros.
    static TMoxVINInfo fromReply(const TVinParams& reply);
    // The record of a request that brought no vehicle: every slot empty but
    // the answer's request identifier, time and message (slots 21, 22, 24),
    // status "ERROR" and the error text FailureText. reply may be null.
    static TMoxVINInfo failure(const TVinParams* reply);
};

} // namespace raz
