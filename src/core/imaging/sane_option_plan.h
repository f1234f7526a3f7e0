#pragma once

#include "imaging/scan_settings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace raz {

// What a scanning device says about one of its options, as far as the plan
// needs it (read from the device by TSaneScanner; written by hand in tests).
struct SaneOptionInfo {
    enum class Type { Bool, Int, Fixed, String, Button, Group };
    enum class Unit { None, Pixel, Bit, Mm, Dpi, Percent, Microsecond };
    enum class Constraint { None, Range, WordList, StringList };

    QString name;
    QString title;
    Type type = Type::Int;
    Unit unit = Unit::None;
    Constraint constraint = Constraint::None;
    double min = 0, max = 0, quant = 0; // Range
    QList<double> words;                // WordList
    QStringList strings;                // StringList
    bool active = true;
    bool settable = true;

    const SaneOptionInfo* find(const QList<SaneOptionInfo>& options) const;
};

// One option value to set: texts for string options, numbers for integer
// and fixed-point ones, flags for booleans.
struct SaneOptionValue {
    QString name;
    QVariant value;
    bool operator==(const SaneOptionValue&) const = default;
};

// The station's scanner settings turned into the device's options:
// mode (and depth) for the pixel type, the resolution held to 200-300 dpi in
// the device's range, the feeder (its duplex source when both sides are
// wanted and the device can) and a letter-size scan area within the device's.
struct SanePlan {
    QList<SaneOptionValue> values;
    int resolution = 0;  // the dpi set (0: the device has no resolution option)
    bool feeder = false; // the pages come from a feeder: scan until it is empty
    bool duplex = false;

    static SanePlan make(const ScanSettings& settings, const QList<SaneOptionInfo>& options);

    // What the options offer for these settings:
    // resolutions from the device's minimum to its maximum in steps of 10,
    // held within 200 to 300 (no minimum reads 200, no maximum 300); a word
    // list offers its values within that range;
    static QList<int> resolutions(const QList<SaneOptionInfo>& options);
    // the pixel types the device can scan ("Black&White", "GrayScale");
    static QList<int> pixelTypes(const QList<SaneOptionInfo>& options);
    // whether it scans both sides (a source whose name says "Duplex").
    static bool canDuplex(const QList<SaneOptionInfo>& options);
};

} // namespace raz
