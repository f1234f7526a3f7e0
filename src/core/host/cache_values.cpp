#include "host/cache_values.h"

namespace raz {

TCacheValues& TCacheValues::instance()
{
    static TCacheValues values;
    return values;
}

void TCacheValues::clear()
{
    *this = TCacheValues();
}

} // namespace raz
