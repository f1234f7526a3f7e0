#include "app/clock.h"

namespace raz {

namespace {
std::optional<QDateTime> g_fixed;
}

QDateTime Clock::now()
{
    return g_fixed ? *g_fixed : QDateTime::currentDateTime();
}

void Clock::set(std::optional<QDateTime> fixed)
{
    g_fixed = std::move(fixed);
}

} // namespace raz
