/*
 * Decides when appointment reminders are due and asks a handler about each due one on every timer
 * tick. Times are compared as wall-clock values: a date and a time labelled UTC without any
 * conversion. tick pulls appointments from the source callback and marks each due one raised
 * before asking about it. It then records either a snooze end or a dismissal from the answer;
 * forget clears all three records for a key.
 */
#include "calendar/reminder_clock.h"

#include "app/clock.h"

namespace raz {

TReminderClock::TReminderClock(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("alarmClock"));
    m_timer.setInterval(Interval);
    connect(&m_timer, &QTimer::timeout, this, &TReminderClock::tick);
}

namespace {
QDateTime wall(const QDate& day, const QTime& time)
{
    return QDateTime(day, time, Qt::UTC);
}
QDateTime wall(const QDateTime& local)
{
    return wall(local.date(), local.time());
}
} // namespace

QDateTime TReminderClock::alarmWall(const TAppointment& appointment) const
{
    const auto snoozed = m_snoozedUntil.constFind(appointment.KeyId);
    if (snoozed != m_snoozedUntil.constEnd())
        return *snoozed;
    // With no snooze, a start at 10:00 and an AlarmAdvance of 15 give 09:45. A recorded snooze end
    // replaces this value entirely.
    return wall(appointment.StartDate, appointment.StartTime).addSecs(-qint64(appointment.AlarmAdvance) * 60);
}

QDateTime TReminderClock::alarmTime(const TAppointment& appointment) const
{
    const QDateTime w = alarmWall(appointment);
    // Rebuilds a local-time value with the same date and time, which drops the UTC label used for
    // comparing.
    return QDateTime(w.date(), w.time());
}

bool TReminderClock::isDue(const TAppointment& appointment, const QDateTime& now) const
{
    return dueAt(appointment, wall(now));
}

bool TReminderClock::dueAt(const TAppointment& appointment, const QDateTime& wallNow) const
{
    if (!appointment.AlarmEnabled || m_dismissed.contains(appointment.KeyId))
        return false;
    bool watched = false;
    for (const QString& s : appointment.schedules)
        watched = watched || m_schedules.contains(s);
    if (!watched || wallNow >= wall(appointment.EndDate, appointment.EndTime))
        return false;
    return m_raised.contains(appointment.KeyId) || alarmWall(appointment) <= wallNow;
}

void TReminderClock::tick()
{
    if (!m_source || !m_onAlarm || m_schedules.isEmpty())
        return;
    const QDateTime now = wall(Clock::now());
    for (TAppointment* a : m_source()) {
        if (!dueAt(*a, now))
            continue;
        const QString key = a->KeyId;
        // The key is marked raised before the handler runs, so an answer with neither a snooze nor
        // a dismissal leaves the reminder due on the next tick. When an answer sets both, the
        // snooze is taken and the dismissal ignored.
        m_raised.insert(key);
        Answer answer;
        m_onAlarm(*a, answer);
        if (answer.snoozeMinutes > 0) {
            m_snoozedUntil.insert(key, now.addSecs(qint64(answer.snoozeMinutes) * 60));
            m_raised.remove(key);
        } else if (answer.dismiss) {
            m_dismissed.insert(key);
            m_raised.remove(key);
        }
    }
}

void TReminderClock::forget(const QString& key)
{
    m_snoozedUntil.remove(key);
    m_dismissed.remove(key);
    m_raised.remove(key);
}

} // namespace raz
