#include "app/clock.h"

#include <QtGlobal>

namespace raz {

namespace {
std::optional<QDateTime> g_fixed;

// RAZ_NOW (an ISO date and time) fixes the clock for a whole run, so dated
// output of any program can be compared byte for byte.
std::optional<QDateTime> fromEnvironment()
{
    const QString text = qEnvironmentVariable("RAZ_NOW");
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    return at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}
} // namespace

QDateTime Clock::now()
{
    static const std::optional<QDateTime> environment = fromEnvironment();
    if (g_fixed)
        return *g_fixed;
    return environment ? *environment : QDateTime::currentDateTime();
}

void Clock::set(std::optional<QDateTime> fixed)
{
    g_fixed = std::move(fixed);
}

} // namespace raz
