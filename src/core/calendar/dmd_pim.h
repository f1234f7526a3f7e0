#pragma once

#include "calendar/appointment.h"
#include "calendar/reminder_clock.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <memory>
#include <vector>

namespace raz {

class TQuery;

// The calendar's data module: loads the signed-on user's appointments (and the
// maker's notices, UserId "VARUDO") from the Appointment table of the common
// data folder, stores them, and raises their reminders through its alarm clock.
// It lives for the whole run; the reminders list it keeps is what the
// reminders dialog shows.
class TdmdPIM : public QObject {
    Q_OBJECT
public:
    explicit TdmdPIM(QObject* parent = nullptr);
    ~TdmdPIM() override;

    // The calendar window has been shown: range loads begin (and not before).
    void CalendarShown();
    bool calendarShownOnce() const { return m_shown; }

    // Loads the appointments the range query finds that are not yet loaded;
    // returns how many were added. Nothing before the calendar was shown.
    int LoadRange(const QDate& from, const QDate& to);
    int LoadDay(const QDate& day) { return LoadRange(day, day); }
    // Re-reads an appointment's row (nothing when the row is gone).
    void RefreshAppointment(TAppointment& appointment);
    // Stores an appointment: edits its row, or inserts one owned by the signed-on user.
    void PostAppointment(TAppointment& appointment);
    // Deletes the row and the loaded appointment; it leaves the reminders too.
    void DeleteAppointment(const QString& key);
    // Creates an appointment in the signed-on user's schedule and stores it at once.
    TAppointment& NewAppointment(const QString& subject, int leadMinutes, bool alarm, const QDate& startDate,
                                 const QTime& startTime, const QDate& endDate, const QTime& endTime);
    // The delete action: the questions about a selected appointment (or none),
    // then the deletion. True when it was deleted.
    bool DeleteSelected(TAppointment* appointment);

    // Loaded appointments.
    TAppointment* find(const QString& key) const;
    QList<TAppointment*> appointments() const;
    // Those of a schedule touching any day of a range, by start.
    QList<TAppointment*> between(const QString& schedule, const QDate& from, const QDate& to) const;

    // Reminders: the keys the reminders dialog lists, in the order they came due.
    const QStringList& reminders() const { return m_reminders; }
    // "&Dismiss": snooze 0, mark set, removed from the list; the user's own
    // appointment stores Dismissed, a maker's notice stays quiet for this run only.
    void DismissReminder(const QString& key);
    // "&Snooze": the chosen interval becomes the lead time and the snooze
    // minutes (in memory), mark set, removed; the reminder comes back then.
    void SnoozeReminder(const QString& key, int minutes);
    void DismissAllReminders();

    TReminderClock& alarmClock() { return *m_alarm; }
    // The clock's question about a due appointment (its three rules).
    void AlarmClockAlarm(TAppointment& appointment, TReminderClock::Answer& answer);

    // The signed-on user's schedule name.
    static QString currentSchedule();

    static constexpr const char* SharedQuestion =
        "This appointment is shared with other schedules.\r\nDo you want to delete the appointment from all "
        "schedules?\r\n\r\nChoose 'No' to delete the appointment from the selected schedule only.\r\nChoose 'All' to "
        "delete the appointment from all schedules.";
    static constexpr const char* NoScheduleText = "No schedule is selected.\r\nCould not remove appointment from schedule.";
    static constexpr const char* SelectToDeleteText = "Please select an appointment to delete.";
    static constexpr const char* DeleteQuestion = "Are you sure you want to delete the selected appointment?";
    static constexpr const char* NoticeReadOnlyText =
        "This appointment is a notice for every user and cannot be changed or deleted.";

Q_SIGNALS:
    // Appointments were loaded, added, changed or removed.
    void appointmentsChanged();
    // The reminders list changed (an item added or removed).
    void remindersChanged();

private:
    TAppointment& hold(std::unique_ptr<TAppointment> appointment);
    void signOnCompleted();
    void removeReminder(const QString& key);

    bool m_shown = false;
    std::vector<std::unique_ptr<TAppointment>> m_appointments;
    QHash<QString, TAppointment*> m_byKey;
    QStringList m_reminders;
    QSet<QString> m_quietNotices; // maker's notices dismissed in this run
    TReminderClock* m_alarm;
};

} // namespace raz
