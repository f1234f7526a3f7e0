/*
 * Rewrites a map key that the registration or inquiry engine built, choosing the rule by the map's
 * name, which is compared without regard to case. Most rules look at the key's characters, company
 * type 12 or the remembered plate kind. WhichRegtType stores that plate kind, so it must be
 * translated before ZURRequire, MapLienCount, AddrValsReqOrOpt1, MapOwner1Type, MapLessorSM and
 * the Amend maps. Those maps test the kind through plateKindIs. A map with no rule returns its key
 * unchanged.
 */
#include "transactions/regt_map_translator.h"

#include <QStringList>

namespace raz {

namespace {

// The comparison ignores case, so "mapvehtype" selects the same rule as "MapVehType".
bool eq(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Without a column reader every column reads as empty, so the Control, Own1Type and OwnExempt
// tests fail quietly.
QString columnOf(const TMapContext& context, const char* name)
{
    return context.column ? context.column(QString::fromLatin1(name)) : QString();
}

// The one-letter transaction kinds whose key pads with "_" ("L_", "D_", "S_").
bool listed(const QString& twoChars, const QStringList& list)
{
    // The two characters must equal a whole entry, ignoring case.
    return list.contains(twoChars, Qt::CaseInsensitive);
}

} // namespace

// b is optional. plateKindIs("MC", "MU") is true for a plate kind of "mc" or "MU".
bool TRegtMapTranslator::plateKindIs(const char* a, const char* b) const
{
    return eq(m_plateKind, a) || (b && eq(m_plateKind, b));
}

QString TRegtMapTranslator::translate(const QString& map, const QString& value, const TMapContext& context)
{
    // Type 12 companies get the ZUR rules below.
    const bool zur = context.companyType == 12;
    if (eq(map, "WhichRegtType"))
        return whichRegtType(value, context);
    if (eq(map, "MapTrimLevels"))
        return value == QLatin1String("Y") ? columnOf(context, "Control") : QString();
    if (eq(map, "MapVehType"))
        return mapVehType(value, context.centralInventory);
    if (eq(map, "MapVehType2"))
        return mapVehType2(value);
    if (eq(map, "MapVehType3"))
        return mapVehType3(value);
    if (eq(map, "MapTaxExempt"))
        return mapTaxExempt(value);
    if (eq(map, "MapTaxPaid"))
        return zur && value.contains(QLatin1String("15")) ? QStringLiteral("R") : value;
    if (eq(map, "MapOwner1Type"))
        return mapOwner1Type(value, context);
    if (eq(map, "MapEmission"))
        return mapEmission(value, context.currentYear, context.emissionRequiredCounties);
    if (eq(map, "MapTransTypeOwner"))
        return mapTransTypeOwner(value);
    if (eq(map, "MapLessorSM"))
        return mapLessorSM(value);
    if (eq(map, "ZURRequire"))
        return zur && !plateKindIs("MC", "MU") ? QStringLiteral("PSBR") : QStringLiteral("DisableOtherThanZUR");
    if (eq(map, "MapLienCount")) {
        // Motorcycle kinds always use the ZURLien entry, whatever the key.
        if (plateKindIs("MC", "MU"))
            return QStringLiteral("ZURLien");
        const QString first = value.left(1);
        // Returns the first character unless it is "_" padding: "2ABC" gives "2", while "_" and an
        // empty key give an empty key.
        return first == QLatin1String("_") ? QString() : first;
    }
    if (eq(map, "AddrValsReqOrOpt1")) {
        // The order of these tests matters: "L", "LR" and "D" are tested before "N", "T" and "S".
        if (plateKindIs("LR", "L") || plateKindIs("D"))
            return QString();
        if (plateKindIs("N", "T") || plateKindIs("S"))
            return QStringLiteral("IN");
        return value;
    }
    if (eq(map, "MapMailAddrMunicipality") || eq(map, "AddrValsReqOrOpt2"))
        return zur && plateKindIs("MC", "MU") ? value : QStringLiteral("DONOTHING");
    if (eq(map, "MapLessorType"))
        return plateKindIs("MU") ? QStringLiteral("MU") : value;
    // These maps change only for kind MU. A non-empty key marks the item optional. An empty key
    // with individual owner type "I" marks it required. Otherwise the empty key comes back
    // unchanged.
    if (eq(map, "AmendSSNorDL") || eq(map, "AmendLastName")) {
        if (!plateKindIs("MU"))
            return value;
        const bool ssn = eq(map, "AmendSSNorDL");
        if (!value.isEmpty())
            return ssn ? QStringLiteral("SSNDLOPT") : QStringLiteral("LNAMEOPT");
        if (columnOf(context, "Own1Type") == QLatin1String("I"))
            return ssn ? QStringLiteral("SSNDLREQ") : QStringLiteral("LNAMEREQ");
        return value;
    }
    if (eq(map, "MapTransStatDocImg"))
        return value == QLatin1String("T") && context.docScanOption ? QStringLiteral("Y") : QString();
    return value;
}

QString TRegtMapTranslator::translateInquiry(const QString& map, const QString& value, const TMapContext& context)
{
    // Only WhichTypeInq changes, and only for companies other than type 12.
    if (eq(map, "WhichTypeInq") && context.companyType != 12)
        return QStringLiteral("NONPSB");
    return value;
}

QString TRegtMapTranslator::whichRegtType(const QString& value, const TMapContext& context)
{
    // The kind is stored before the open-record test, so later maps see it even when this map
    // returns an empty key.
    m_plateKind = value;
    if (!context.recordIsOpen)
        return QString();
    static const QStringList prefixed = {QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("W"),
                                         QStringLiteral("WR"), QStringLiteral("SR")};
    // Central-inventory companies prefix these kinds with "C": "WR" becomes "CWR".
    if (context.centralInventory && prefixed.contains(value, Qt::CaseInsensitive))
        return QLatin1Char('C') + value;
    return value;
}

// cut is the first three characters without "_": "L_PA" gives "LP" and then "REN". The '2' and '4'
// tests look at the whole key and run before any prefix test, and "SR" is tested before "S". "D"
// keys never get the "C" prefix. Two examples: "WRT" gives "CPT" for a central company and "PT"
// otherwise, and "W_T" gives "CWT" and "NT".
QString TRegtMapTranslator::mapVehType(const QString& value, bool central)
{
    const QString prefix = central ? QStringLiteral("C") : QString();
    QString cut = value.left(3);
    cut.remove(QLatin1Char('_'));
    // tail(n) is cut from the 1-based position n on.
    auto tail = [&](int n) { return cut.mid(n - 1); };
    if (value.contains(QLatin1Char('2'))) {
        // Keeps characters 1, 2 and 4: "WRPA2" gives "WRA".
        QString kept = value.left(2) + value.mid(3, 1);
        kept.remove(QLatin1Char('_'));
        return prefix + kept;
    }
    if (value.contains(QLatin1Char('4')))
        return prefix + QStringLiteral("FRM");
    if (cut.startsWith(QLatin1String("SR")))
        return prefix + QStringLiteral("REP");
    if (cut.startsWith(QLatin1Char('S')) || cut.startsWith(QLatin1Char('L')))
        return prefix + QStringLiteral("REN");
    if (cut.startsWith(QLatin1Char('D')))
        return QStringLiteral("DUP");
    if (cut.startsWith(QLatin1String("WR")))
        return (central ? QStringLiteral("CP") : QStringLiteral("P")) + tail(3);
    if (cut.startsWith(QLatin1String("TR")))
        return (central ? QStringLiteral("CR") : QStringLiteral("P")) + tail(3);
    if (cut.startsWith(QLatin1Char('W')))
        return (central ? QStringLiteral("CW") : QStringLiteral("N")) + tail(2);
    return prefix + cut;
}

// "L_MC" becomes "LMC"; any other key becomes "N" plus its third and fourth characters, so "T_PA"
// gives "NPA".
QString TRegtMapTranslator::mapVehType2(const QString& value)
{
    if (value == QLatin1String("L_MC"))
        return QStringLiteral("LMC");
    return QLatin1Char('N') + value.mid(2, 2);
}

QString TRegtMapTranslator::mapVehType3(const QString& value)
{
    const QString firstTwo = value.left(2);
    // The first two characters must be two long and occur in "N_T_W_WR", as "T_" or "WR" do.
    const bool w = firstTwo.size() == 2 && QStringLiteral("N_T_W_WR").contains(firstTwo);
    // "T_PA2" gives "LTK", and "W_TK" gives "ATK" on the next test.
    if (w && value.mid(2, 3) == QLatin1String("PA2"))
        return QStringLiteral("LTK");
    if (w && value.mid(2, 2) == QLatin1String("TK"))
        return QStringLiteral("ATK");
    if (value.mid(2, 2) == QLatin1String("MC") && firstTwo == QLatin1String("L_"))
        return QStringLiteral("LMC");
    return value;
}

QString TRegtMapTranslator::mapTaxExempt(const QString& value)
{
    if (value.startsWith(QLatin1Char('G')))
        return QStringLiteral("Y");
    // Any digit from 2 to 10 anywhere in the key marks it exempt: "E3" gives "Y", while "E1" stays
    // unchanged.
    for (int n = 2; n <= 10; ++n)
        if (value.contains(QString::number(n)))
            return QStringLiteral("Y");
    if (value.contains(QLatin1String("12")) || value.contains(QLatin1String("15")))
        return QStringLiteral("Y");
    return value;
}

// The key holds the plate kind (1-2), the vehicle type (3-4), the registration
// county (5-7) and the model year (8-11). The counties needing a test are
// county codes, so the county part is what is looked up in the setting.
QString TRegtMapTranslator::mapEmission(const QString& value, int currentYear, const QString& requiredCounties)
{
    // For example, "N_PA0122015" in 2024 has kind "N_", type "PA", county "012" and year 2015.
    // That is nine years, so the age test passes, and with a setting of "012, 034" the result is
    // "R".
    const QString kind = value.left(2);
    const QString vehType = value.mid(2, 2);
    QString county = value.mid(4, 3);
    county.remove(QLatin1Char('_'));
    county = county.trimmed();
    bool ok = false;
    // A year that does not parse counts as the current year, which makes the age zero, so kinds
    // other than S_ and SR give "N".
    int year = value.mid(7, 4).toInt(&ok);
    if (!ok)
        year = currentYear;
    if (vehType == QLatin1String("MC"))
        return QStringLiteral("N");
    if (listed(kind, {QStringLiteral("L_"), QStringLiteral("LR"), QStringLiteral("D_")}))
        return QStringLiteral("N");
    // S_ and SR keys skip the age test and always reach the county lookup.
    if (!listed(kind, {QStringLiteral("S_"), QStringLiteral("SR")}) && currentYear - year < 4)
        return QStringLiteral("N");
    QStringList counties = requiredCounties.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& c : counties)
        c = c.trimmed();
    // The county must match a trimmed list entry exactly, with case counting; an empty county
    // gives "O".
    return !county.isEmpty() && counties.contains(county) ? QStringLiteral("R") : QStringLiteral("O");
}

QString TRegtMapTranslator::mapTransTypeOwner(const QString& value)
{
    // The key counts as a dealer key when its third or fourth character is "D".
    const bool dealer = value.mid(2, 1) == QLatin1String("D") || value.mid(3, 1) == QLatin1String("D");
    if (value.startsWith(QLatin1String("L_")))
        return dealer ? QStringLiteral("TOD") : QStringLiteral("TOO");
    if (value.startsWith(QLatin1String("T_")))
        return dealer ? QStringLiteral("TODe") : value;
    if (value.startsWith(QLatin1String("LP")) || value.startsWith(QLatin1String("LS")))
        return QStringLiteral("SNR");
    return value;
}

QString TRegtMapTranslator::mapOwner1Type(const QString& value, const TMapContext& context) const
{
    QString v = value;
    // "C3" and "I2" are kept whole, and any other key is cut to its first letter: "C1" gives "C",
    // and "C" with kind MC gives "CMC".
    if (!v.isEmpty() && v != QLatin1String("C3") && v != QLatin1String("I2"))
        v = v.left(1);
    if (plateKindIs("MC"))
        return v + QStringLiteral("MC");
    if (plateKindIs("MU"))
        return v + QStringLiteral("MU");
    if (v == QLatin1String("I") && columnOf(context, "OwnExempt") == QLatin1String("A"))
        return QStringLiteral("IM");
    if (v == QLatin1String("D") && context.companyType == 12)
        return QStringLiteral("Own1IDReadOnlyT");
    return v;
}

QString TRegtMapTranslator::mapLessorSM(const QString& value) const
{
    if (plateKindIs("MC", "MU"))
        return QStringLiteral("ADD_AMEND");
    const QString x = value.left(1);
    // "YL_" gives "L"; any other key gives its first character, or an empty key when the key is
    // empty.
    if (x == QLatin1String("Y") && value.mid(1, 2) == QLatin1String("L_"))
        return QStringLiteral("L");
    return x;
}

} // namespace raz
