/*
 * Checks a loaded profile without running it. The loader's problems are copied first. Then, for
 * every rule section and each of its map keys, the lines are checked against the action catalogue
 * and for the sections or maps they name. The findings are then sorted by line.
 */
#include "validation/cdv_profile_check.h"

#include "validation/cdv_action_catalogue.h"

#include <algorithm>

namespace raz {

namespace {

bool isAction(const QString& name, const char* action)
{
    return name.compare(QLatin1String(action), Qt::CaseInsensitive) == 0;
}

// A name built from a map key at run time cannot be checked here.
bool isTemplate(const QString& name)
{
    return name.contains(QLatin1String("[MAPKEY]"), Qt::CaseInsensitive);
}

void checkLines(const TCDVProfile& profile, const TCDVRuleLines& lines, QList<TCDVProfileCheck::Finding>& out)
{
    // A name must be a plain section; a section with only map keys does not count. Blank names and
    // [MAPKEY] templates are skipped.
    auto needSection = [&](const TCDVRuleLine& l, const QString& name) {
        if (name.trimmed().isEmpty() || isTemplate(name))
            return;
        const TCDVProfile::Section* s = profile.section(name);
        if (!s || !s->plain)
            out.append({l.line, QStringLiteral("section [%1] run by %2 is not in the profile").arg(name.trimmed(), l.name)});
    };
    auto needMap = [&](const TCDVRuleLine& l, const QString& name) {
        if (isTemplate(name))
            return;
        const TCDVProfile::Section* s = profile.section(name);
        if (!s || !s->keyed)
            out.append({l.line, QStringLiteral("map \"%1\" used by %2 is not in the profile").arg(name, l.name)});
    };
    for (const TCDVRuleLine& l : lines) {
        // An unknown action is reported on its own, and its parameters are not inspected.
        if (!TCDVActionCatalogue::contains(l.name)) {
            out.append({l.line, QStringLiteral("action \"%1\" is not in the catalogue").arg(l.name)});
            continue;
        }
        const QStringList& p = l.items;
        // Which parameters name sections depends on the action: all of actRun's, actDataChange's
        // from the second on, and actMapByLength's third, fifth and so on. actMap names its map
        // first, and actIndirectMap third, only when it has at least four parameters.
        if (isAction(l.name, "actRun")) {
            for (const QString& s : p)
                needSection(l, s);
        } else if (isAction(l.name, "actDataChange")) {
            for (int i = 1; i < p.size(); ++i)
                needSection(l, p[i]);
        } else if (isAction(l.name, "actMapByLength")) {
            for (int i = 2; i < p.size(); i += 2)
                needSection(l, p[i]);
        } else if (isAction(l.name, "actMap") && !p.isEmpty()) {
            needMap(l, p[0]);
        } else if (isAction(l.name, "actIndirectMap") && p.size() >= 4) {
            needMap(l, p[2]);
        }
    }
}

} // namespace

bool TCDVProfileCheck::isTextSection(const TCDVProfile::Section& section)
{
    if (section.name.endsWith(QLatin1String("HINTS"), Qt::CaseInsensitive)
        || section.name.endsWith(QLatin1String("CAPTIONS"), Qt::CaseInsensitive))
        return true;
    auto hasAction = [](const TCDVRuleLines& lines) {
        return std::any_of(lines.begin(), lines.end(),
                           [](const TCDVRuleLine& l) { return l.name.startsWith(QLatin1String("act"), Qt::CaseInsensitive); });
    };
    // Otherwise the section is text only when neither its own lines nor any key's lines have a
    // name beginning with "act"; a section with no lines at all therefore counts as text.
    if (hasAction(section.lines))
        return false;
    for (const auto& k : section.keys)
        if (hasAction(k.lines))
            return false;
    return true;
}

QList<TCDVProfileCheck::Finding> TCDVProfileCheck::check(const TCDVProfile& profile)
{
    QList<Finding> out;
    for (const auto& p : profile.problems())
        out.append({p.line, p.text});
    for (const TCDVProfile::Section& s : profile.sections()) {
        if (isTextSection(s))
            continue;
        checkLines(profile, s.lines, out);
        for (const auto& k : s.keys)
            checkLines(profile, k.lines, out);
    }
    // stable_sort keeps findings on the same line in the order they were added, so loader problems
    // come before rule findings.
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return out;
}

} // namespace raz
