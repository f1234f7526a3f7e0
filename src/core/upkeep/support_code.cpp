/*
 * Keeps one process-wide password rule in a function-local static; accepted rejects empty or
 * non-digit passwords and then calls the rule with the user name trimmed and upper-cased.
 */
#include "upkeep/support_code.h"

namespace raz {

namespace {
SupportCode::Check& rule()
{
    static SupportCode::Check check;
    return check;
}
} // namespace

void SupportCode::install(Check check)
{
    rule() = std::move(check);
}

bool SupportCode::installed()
{
    return bool(rule());
}

bool SupportCode::accepted(const QString& user, const QString& password)
{
    if (password.isEmpty() || !std::all_of(password.begin(), password.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    return rule() && rule()(user.trimmed().toUpper(), password);
}

} // namespace raz
