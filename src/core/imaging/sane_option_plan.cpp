/*
 * Turns the station's scan settings into values for a device's SANE options and reports what a
 * device can offer. Each choice looks an option up by name, counting it only when active and
 * settable, then picks a string from its list by keywords, or a number within its word list or
 * range. make appends values in the order source, mode and depth, resolution, then scan area, so
 * the source comes before the options it may affect.
 */
#include "imaging/sane_option_plan.h"

#include <cmath>

namespace raz {

namespace {

const SaneOptionInfo* option(const QList<SaneOptionInfo>& options, const char* name)
{
    for (const SaneOptionInfo& o : options)
        if (o.name == QLatin1String(name) && o.active && o.settable)
            return &o;
    return nullptr;
}

bool has(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (text.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

QString firstString(const SaneOptionInfo* o, const std::function<bool(const QString&)>& test)
{
    if (!o)
        return {};
    for (const QString& s : o->strings)
        if (test(s))
            return s;
    return {};
}

bool isLineart(const QString& mode)
{
    // A mode that names grey or halftone besides a two-tone word is not taken for lineart.
    return has(mode, {"lineart", "binary", "black & white", "black&white", "bw", "mono"})
        && !has(mode, {"gray", "grey", "halftone"});
}
bool isGray(const QString& mode)
{
    return has(mode, {"gray", "grey"});
}
bool isDuplexSource(const QString& source)
{
    return has(source, {"duplex"});
}
bool isFeederSource(const QString& source)
{
    return has(source, {"adf", "feeder", "automatic document"});
}

bool offers(const SaneOptionInfo* o, double value)
{
    if (!o)
        return false;
    // An option without a constraint offers every value; a missing option offers none.
    switch (o->constraint) {
    case SaneOptionInfo::Constraint::WordList:
        return o->words.contains(value);
    case SaneOptionInfo::Constraint::Range:
        return value >= o->min && value <= o->max;
    default:
        return true;
    }
}

QVariant number(const SaneOptionInfo& o, double value)
{
    // Fixed-point options take the double, others the rounded integer, so 215.9 mm becomes 216.
    return o.type == SaneOptionInfo::Type::Fixed ? QVariant(value) : QVariant(qRound64(value));
}

} // namespace

const SaneOptionInfo* SaneOptionInfo::find(const QList<SaneOptionInfo>& options) const
{
    // Matches on name alone, unlike option(), so inactive options are found too.
    for (const SaneOptionInfo& o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

QList<int> SanePlan::resolutions(const QList<SaneOptionInfo>& options)
{
    const SaneOptionInfo* o = option(options, "resolution");
    QList<int> out;
    // A word list gives its distinct values from 200 to 300, sorted: 150, 300, 200, 600 gives 200,
    // 300.
    if (o && o->constraint == SaneOptionInfo::Constraint::WordList) {
        for (double w : o->words)
            if (w >= 200 && w <= 300 && !out.contains(int(w)))
                out << int(w);
        std::sort(out.begin(), out.end());
        return out;
    }
    const bool range = o && o->constraint == SaneOptionInfo::Constraint::Range;
    // A range of 150 to 600 gives 200, 210 up to 300, eleven values; 250 to 1200 gives 250 to 300.
    // A missing option or a bound not above 0 reads as 200 or 300.
    const int lo = qMax(200, range && o->min > 0 ? int(std::ceil(o->min)) : 200);
    const int hi = qMin(300, range && o->max > 0 ? int(std::floor(o->max)) : 300);
    for (int r = lo; r <= hi; r += 10)
        out << r;
    return out;
}

QList<int> SanePlan::pixelTypes(const QList<SaneOptionInfo>& options)
{
    const SaneOptionInfo* mode = option(options, "mode");
    const SaneOptionInfo* depth = option(options, "depth");
    // With no mode option both pixel types are offered.
    if (!mode)
        return {ScanSettings::BlackAndWhite, ScanSettings::GrayScale};
    QList<int> out;
    const bool lineart = !firstString(mode, isLineart).isEmpty();
    const bool gray = !firstString(mode, isGray).isEmpty();
    // Black and white comes from a lineart mode, or from grey when the depth option offers 1 bit.
    if (lineart || (gray && offers(depth, 1)))
        out << ScanSettings::BlackAndWhite;
    if (gray)
        out << ScanSettings::GrayScale;
    return out;
}

bool SanePlan::canDuplex(const QList<SaneOptionInfo>& options)
{
    return !firstString(option(options, "source"), isDuplexSource).isEmpty();
}

SanePlan SanePlan::make(const ScanSettings& settings, const QList<SaneOptionInfo>& options)
{
    SanePlan plan;
    // Source first: on many devices it decides which other options are active.
    if (const SaneOptionInfo* source = option(options, "source")) {
        QString chosen;
        // The duplex source is used only when wanted and offered; otherwise a feeder source
        // without duplex in its name.
        if (settings.duplex)
            chosen = firstString(source, isDuplexSource);
        plan.duplex = !chosen.isEmpty();
        if (chosen.isEmpty())
            chosen = firstString(source, [](const QString& s) { return isFeederSource(s) && !isDuplexSource(s); });
        // With neither source found, no source value is set and feeder stays false.
        if (!chosen.isEmpty()) {
            plan.values.append({source->name, chosen});
            plan.feeder = true;
        }
    }

    if (const SaneOptionInfo* mode = option(options, "mode")) {
        const SaneOptionInfo* depth = option(options, "depth");
        const QString lineart = firstString(mode, isLineart);
        const QString gray = firstString(mode, isGray);
        // Black and white prefers a lineart mode, then grey at 1 bit when the depth offers it,
        // else 8; with neither a fitting lineart nor a grey mode no mode is set.
        if (settings.pixelType == ScanSettings::BlackAndWhite && !lineart.isEmpty()) {
            plan.values.append({mode->name, lineart});
        } else if (!gray.isEmpty()) {
            plan.values.append({mode->name, gray});
            const int bits = settings.pixelType == ScanSettings::BlackAndWhite && offers(depth, 1) ? 1 : 8;
            // Depth is set only when the device offers the chosen bits.
            if (depth && offers(depth, bits))
                plan.values.append({depth->name, number(*depth, bits)});
        }
    }

    if (const SaneOptionInfo* resolution = option(options, "resolution")) {
        const QList<int> choices = resolutions(options);
        const int wanted = settings.dpi();
        int chosen = 0;
        if (!choices.isEmpty()) {
            // The nearest to the wanted dpi wins; on a tie the lower stays, since only a strictly
            // nearer value replaces it, so 245 among 200 to 300 in tens gives 240.
            chosen = choices.first();
            for (int c : choices)
                if (std::abs(c - wanted) < std::abs(chosen - wanted))
                    chosen = c;
        } else if (resolution->constraint == SaneOptionInfo::Constraint::WordList && !resolution->words.isEmpty()) {
            // Nothing between 200 and 300: the device's value nearest the wish.
            double best = resolution->words.first();
            for (double w : resolution->words)
                if (std::abs(w - wanted) < std::abs(best - wanted))
                    best = w;
            chosen = int(best);
        } else if (resolution->constraint == SaneOptionInfo::Constraint::Range) {
            // A range wholly outside 200 to 300 leaves the list empty; the wish is then clamped to
            // the range and truncated.
            chosen = int(qBound(resolution->min, double(wanted), resolution->max));
        } else {
            // Without a constraint the wanted dpi is set as is.
            chosen = wanted;
        }
        plan.resolution = chosen;
        plan.values.append({resolution->name, number(*resolution, chosen)});
    }

    // A letter page (215.9 x 279.4 mm) or as much of it as the device scans.
    const struct {
        const char* name;
        double letter; // mm; negative: the option's minimum
    } area[] = {{"tl-x", -1}, {"tl-y", -1}, {"br-x", 215.9}, {"br-y", 279.4}};
    for (const auto& a : area) {
        const SaneOptionInfo* o = option(options, a.name);
        // Only options measured in millimetres are set; others keep the device's values.
        if (!o || o->unit != SaneOptionInfo::Unit::Mm)
            continue;
        const bool range = o->constraint == SaneOptionInfo::Constraint::Range;
        // The top-left takes the range minimum, or 0 without a range; the bottom-right is clamped,
        // so a device 210 mm wide gets 210 for br-x.
        double v = a.letter < 0 ? (range ? o->min : 0.0) : a.letter;
        if (range)
            v = qBound(o->min, v, o->max);
        plan.values.append({o->name, number(*o, v)});
    }
    return plan;
}

} // namespace raz
