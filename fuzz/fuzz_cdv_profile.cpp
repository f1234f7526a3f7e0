// libFuzzer target for the rule-profile reader (TCDVProfile, the file behind
// CDV_Profile.txt). An input is the file's text in UTF-8. The reader keeps what
// it can and reports the rest; checked here:
//   - nothing is lost silently: every content line ends up in a kept section,
//     or is reported (on its own line, or on the header of its section when the
//     whole section is dropped);
//   - every line number it gives is a line of the file;
//   - every kept section and map key is found again by its name;
//   - a rule line's items are its value read as comma text.
#include "app/comma_text.h"
#include "fuzz_check.h"
#include "validation/cdv_profile.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

namespace raz::fuzz {

inline void fuzzCdvProfile(const uint8_t* data, size_t size)
{
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('\n'));
    TCDVProfile profile;
    profile.load(lines, QStringLiteral("CDV_Profile.txt"));
    const int count = int(lines.size());

    QSet<int> reported;
    for (const auto& p : profile.problems()) {
        RAZ_FUZZ_CHECK(p.line >= 1 && p.line <= count);
        RAZ_FUZZ_CHECK(!p.text.isEmpty());
        reported.insert(p.line);
    }
    QSet<int> kept;
    auto keep = [&](const TCDVRuleLines& ruleLines) {
        for (const TCDVRuleLine& r : ruleLines) {
            RAZ_FUZZ_CHECK(r.line >= 1 && r.line <= count);
            RAZ_FUZZ_CHECK(r.text == lines[r.line - 1].trimmed());
            RAZ_FUZZ_CHECK(r.items == parseCommaText(r.value));
            kept.insert(r.line);
        }
    };
    for (const TCDVProfile::Section& s : profile.sections()) {
        RAZ_FUZZ_CHECK(s.line >= 1 && s.line <= count);
        RAZ_FUZZ_CHECK(profile.section(s.name) == &s);
        keep(s.lines);
        for (const TCDVProfile::MapKey& k : s.keys) {
            RAZ_FUZZ_CHECK(s.key(k.key) == &k);
            keep(k.lines);
        }
        QStringList out;
        RAZ_FUZZ_CHECK(profile.lines(s.name, out));
    }

    // Every content line is kept or reported (itself or its section's header).
    int header = 0;
    for (int i = 0; i < count; ++i) {
        const QString t = lines[i].trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('*')) || t.startsWith(QLatin1Char('/')) || t.startsWith(QLatin1Char('#')))
            continue;
        const int lineNo = i + 1;
        if (t.startsWith(QLatin1Char('['))) {
            const QString name = t.mid(1, t.indexOf(QLatin1Char(']')) < 0 ? -1 : t.indexOf(QLatin1Char(']')) - 1);
            header = name.trimmed().compare(QLatin1String("END"), Qt::CaseInsensitive) == 0 ? 0 : lineNo;
            continue;
        }
        RAZ_FUZZ_CHECK(kept.contains(lineNo) || reported.contains(lineNo) || (header && reported.contains(header)));
    }
}

} // namespace raz::fuzz

#ifndef RAZ_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    raz::fuzz::fuzzCdvProfile(data, size);
    return 0;
}
#endif
