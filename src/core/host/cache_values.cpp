/*
 * Holds the process-wide sign-on values in one lazily created instance. signOn records an accepted
 * sign-on and keeps the token and ticket only while the account stays the same.
 */
#include "host/cache_values.h"

namespace raz {

TCacheValues& TCacheValues::instance()
{
    // A function-local static, created on first use; C++ guarantees its initialisation happens
    // once, even across threads.
    static TCacheValues values;
    return values;
}

void TCacheValues::signOn(const QString& state, const QString& cmf, int tokenTimeout, const QString& password,
                          const QString& key, const QString& user, const QString& product)
{
    // Compared before the fields are overwritten. Example: a new password with the same CMF and
    // user keeps the token and ticket.
    const bool sameAccount = CMF == cmf && UserID == user;
    StateAbbreviation = state;
    CMF = cmf;
    TokenTimeout = tokenTimeout;
    Password = password;
    RegistryKey = key;
    UserID = user;
    ProductIdent = product;
    UseTokenSignOn = true;
    // A token or ticket of another sign-on is of no use to this one.
    if (!sameAccount) {
        Jurisdiction.clear();
        Token.clear();
        Ticket.clear();
    }
}

bool TCacheValues::hasAccountValues() const
{
    // True as soon as any one of the five values is non-empty.
    return !(CMF.isEmpty() && UserID.isEmpty() && Password.isEmpty() && Token.isEmpty() && Ticket.isEmpty());
}

void TCacheValues::clear()
{
    *this = TCacheValues();
}

} // namespace raz
