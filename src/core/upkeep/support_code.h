#pragma once

#include <QString>
#include <functional>

namespace raz {

// The support password of the day that guards a restore. The rule that
// derives it belongs to the options' support code; it is installed here at
// start-up so upkeep does not depend on who provides it. With no rule
// installed every password is refused.
class SupportCode {
public:
    using Check = std::function<bool(const QString& user, const QString& password)>;
    static void install(Check check);
    static bool installed();
    // False for a password that is empty or not all digits, and whenever no rule is installed.
    static bool accepted(const QString& user, const QString& password);

    static inline const QString Invalid = QStringLiteral("Invalid password, please contact MOX Customer Support.");
};

} // namespace raz
