#pragma once

#include <QDateTime>
#include <optional>

namespace raz {

// Everything that reads the date or time asks this clock, so tests can set the day.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Fixes the clock at a moment (tests); std::nullopt returns to real time.
    static void set(std::optional<QDateTime> fixed);
};

// Fixes the clock for the lifetime of the guard.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& at) { Clock::set(at); }
    ~ScopedClock() { Clock::set(std::nullopt); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace raz
