#pragma once

#include <QString>

namespace raz {

// Developer switches of "programmer.ini" beside the executable, section
// "CONFIG" ("ddvFeedback", "alwayscansend", "gridshowall", ...): a switch is
// on when its value begins with T, t, Y or y. Without the file every switch is
// off. Read when asked, so a developer can change the file while the program runs.
bool programmerFlag(const QString& key);

} // namespace raz
