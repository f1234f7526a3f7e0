#pragma once

#include "validation/cdv_profile.h"

#include <QList>
#include <QString>

namespace raz {

// Looks a rule profile over for what would fail or be lost when it runs:
// the loader's problems (content outside sections, a last section without
// [END], headers without "]", sections and map keys given twice), actions not
// in the catalogue, maps named by actMap or actIndirectMap that the profile
// lacks, and sections named by actRun, actDataChange or actMapByLength that
// it lacks. Hint and caption sections (names ending in "HINTS" or
// "CAPTIONS", or sections without a single "act" line) hold control texts and
// are not read as rules.
class TCDVProfileCheck {
public:
    struct Finding {
        int line = 0;
        QString text;
    };

    // Findings in line order.
    static QList<Finding> check(const TCDVProfile& profile);
    static bool isTextSection(const TCDVProfile::Section& section);
};

} // namespace raz
