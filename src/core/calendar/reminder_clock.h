#pragma once

#include "calendar/appointment.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>

namespace raz {

// The calendar's alarm clock. Every Interval milliseconds it looks at the
// loaded appointments of the schedules it watches and, for each whose reminder
// is due, asks the owner what to do: snooze it for some minutes (it comes back
// then) or dismiss it (it stays quiet for the rest of the run). A reminder is
// due from its start minus its lead time (or from the end of its snooze) until
// the appointment ends; once raised it stays due until it is snoozed or
// dismissed, whatever its lead time becomes meanwhile. Time comes from the
// replaceable clock.
class TReminderClock : public QObject {
    Q_OBJECT
public:
    static constexpr int Interval = 10000;

    struct Answer {
        int snoozeMinutes = 0;
        bool dismiss = false;
    };
    using Appointments = std::function<QList<TAppointment*>()>;
    using AlarmHandler = std::function<void(TAppointment& appointment, Answer& answer)>;

    explicit TReminderClock(QObject* parent = nullptr);

    void setAppointments(Appointments source) { m_source = std::move(source); }
    void setOnAlarm(AlarmHandler handler) { m_onAlarm = std::move(handler); }

    // The schedules (user IDs) whose appointments remind.
    void watch(const QString& schedule) { m_schedules.insert(schedule); }
    void clearSchedules() { m_schedules.clear(); }
    const QSet<QString>& schedules() const { return m_schedules; }

    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    bool isActive() const { return m_timer.isActive(); }
    const QTimer& timer() const { return m_timer; }

    // One look at the appointments (what the timer runs).
    void tick();
    // Whether an appointment's reminder is due at a moment.
    bool isDue(const TAppointment& appointment, const QDateTime& now) const;
    // When the reminder of an appointment next comes due.
    QDateTime alarmTime(const TAppointment& appointment) const;
    // A deleted appointment leaves the clock's snoozes and dismissals.
    void forget(const QString& key);

private:
    // The same in wall-clock time (date and time as on the clock, kept as UTC
    // so that comparing never consults the time zone).
    bool dueAt(const TAppointment& appointment, const QDateTime& wallNow) const;
    QDateTime alarmWall(const TAppointment& appointment) const;

    QTimer m_timer;
    Appointments m_source;
    AlarmHandler m_onAlarm;
    QSet<QString> m_schedules;
    QHash<QString, QDateTime> m_snoozedUntil; // wall-clock time
    QSet<QString> m_dismissed;
    QSet<QString> m_raised; // asked about, neither snoozed nor dismissed since
};

} // namespace raz
