/*
 * Maps the action names a rule-profile line may give to the bodies in cdvaction. kCatalogue pairs
 * each name with its function. byName builds a lowercase lookup table from that array once, and
 * find and names both read from the same array. find ignores case and sends any name starting with
 * actCustom to the custom check before it consults the table. names returns the spellings exactly
 * as the array holds them.
 */
#include "validation/cdv_action_catalogue.h"

#include "validation/cdv_actions.h"

#include <QHash>

namespace raz {

namespace {

struct Entry {
    const char* name;
    TCDVActionCatalogue::Action action;
};

// #n turns the function's own name into the key, so the key and the body always match; for
// example, RAZ_ENTRY(actClear) gives {"actClear", &cdvaction::actClear}.
#define RAZ_ENTRY(n) {#n, &cdvaction::n}
constexpr Entry kCatalogue[] = {
    RAZ_ENTRY(actRequire),         RAZ_ENTRY(actOptional),          RAZ_ENTRY(actDisable),
    RAZ_ENTRY(actHidden),          RAZ_ENTRY(actReadOnly),          RAZ_ENTRY(actRange),
    RAZ_ENTRY(actLength),          RAZ_ENTRY(actSetFieldMask),      RAZ_ENTRY(actMainField),
    RAZ_ENTRY(actValidate),        RAZ_ENTRY(actSetValueTo),        RAZ_ENTRY(actSetEmptyTo),
    RAZ_ENTRY(actCopyFromTo),      RAZ_ENTRY(actClear),             RAZ_ENTRY(actClearIf),
    RAZ_ENTRY(actNoOfOccurance),   RAZ_ENTRY(actRemoveOccurance),   RAZ_ENTRY(actAllOrNothing),
    RAZ_ENTRY(actOnlyOneOf),       RAZ_ENTRY(actOnlyOneOfOptional), RAZ_ENTRY(actLimitTo),
    RAZ_ENTRY(actNotInListOf),     RAZ_ENTRY(actLimitToQuery),      RAZ_ENTRY(actNotInQuery),
    RAZ_ENTRY(actCustom),          RAZ_ENTRY(actRun),               RAZ_ENTRY(actDataChange),
    RAZ_ENTRY(actMapByLength),     RAZ_ENTRY(actMap),               RAZ_ENTRY(actIndirectMap),
    RAZ_ENTRY(actUnMap),           RAZ_ENTRY(actSetQuery),          RAZ_ENTRY(actVINExplosion),
    RAZ_ENTRY(actZipExplosion),    RAZ_ENTRY(actShowContainer),     RAZ_ENTRY(actHideContainer),
    RAZ_ENTRY(actContainerCaption), RAZ_ENTRY(actFocusTabSheet),    RAZ_ENTRY(actSetCaption),
    RAZ_ENTRY(actSetHint),         RAZ_ENTRY(actSetControl),        RAZ_ENTRY(actSetFlag),
};
#undef RAZ_ENTRY

const QHash<QString, TCDVActionCatalogue::Action>& byName()
{
    // The table is built on first use by the lambda, and C++ makes that static initialisation
    // thread-safe. Keys are lowercased so that find only has to lowercase its argument and then
    // look for an exact match.
    static const QHash<QString, TCDVActionCatalogue::Action> table = [] {
        QHash<QString, TCDVActionCatalogue::Action> t;
        for (const Entry& e : kCatalogue)
            t.insert(QString::fromLatin1(e.name).toLower(), e.action);
        return t;
    }();
    return table;
}

} // namespace

TCDVActionCatalogue::Action TCDVActionCatalogue::find(const QString& name)
{
    // This check comes before the table because custom rules carry a suffix: "ACTCUSTOMZip" is not
    // in the table but still runs actCustom.
    if (name.startsWith(QLatin1String("actCustom"), Qt::CaseInsensitive))
        return &cdvaction::actCustom;
    return byName().value(name.toLower(), nullptr);
}

QStringList TCDVActionCatalogue::names()
{
    QStringList out;
    for (const Entry& e : kCatalogue)
        out << QString::fromLatin1(e.name);
    return out;
}

} // namespace raz
