/*
 * Keeps an appointment's end from falling before its start and builds a new appointment's
 * half-hour span, capping every derived end at 23:59:59 of the same day.
 */
#include "calendar/appointment_times.h"

namespace raz {

QTime TAppointmentTimes::halfHourAfter(const QTime& time)
{
    static const QTime lastSecond(23, 59, 59);
    const int seconds = QTime(0, 0).secsTo(time) + 30 * 60;
    // For example, 23:45 is 85500 seconds, and adding 1800 gives 87300, which is at least 86399,
    // so the result is 23:59:59 rather than wrapping to 00:15.
    return seconds >= QTime(0, 0).secsTo(lastSecond) ? lastSecond : QTime(0, 0).addSecs(seconds);
}

TAppointmentTimes::Span TAppointmentTimes::fixEnd(const Span& span)
{
    Span out = span;
    if (out.startDate > out.endDate)
        out.endDate = out.startDate;
    if (QDateTime(out.startDate, out.startTime) > QDateTime(out.endDate, out.endTime))
        out.endTime = halfHourAfter(out.startTime);
    return out;
}

TAppointmentTimes::Span TAppointmentTimes::newOnDay(const QDate& day, const QDateTime& now)
{
    const QDate date = day.isValid() ? day : now.date();
    // Whole seconds: the stored time and the views need no milliseconds.
    const QTime at(now.time().hour(), now.time().minute(), now.time().second());
    return {date, at, date, halfHourAfter(at)};
}

} // namespace raz
