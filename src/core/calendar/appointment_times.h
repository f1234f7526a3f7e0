#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace raz {

// The rules that keep an appointment's end after its start while it is edited,
// and the span of a new appointment.
class TAppointmentTimes {
public:
    struct Span {
        QDate startDate;
        QTime startTime;
        QDate endDate;
        QTime endTime;
        bool operator==(const Span&) const = default;
    };

    // A start date after the end date moves the end date to the start date;
    // then a start after the end moves the end time to the start time + 30
    // minutes, never past 23:59:59 of that day.
    static Span fixEnd(const Span& span);
    // time + 30 minutes, at most 23:59:59 (never wraps to the next day).
    static QTime halfHourAfter(const QTime& time);
    // A new appointment outside a day-view selection: on the day (today when
    // invalid) from now to now + 30 minutes (capped at the day's end).
    static Span newOnDay(const QDate& day, const QDateTime& now);
};

} // namespace raz
