#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace raz {

// One loaded appointment: the stored columns plus what only the running
// program keeps (the schedules it belongs to, the snooze minutes, the mark
// that mirrors Dismissed).
struct TAppointment {
    // The owner of the maker's notices that every user's calendar shows.
    static constexpr const char* Everyone = "VARUDO";

    QString KeyId;
    QString UserId;
    QDate StartDate;
    QTime StartTime;
    QDate EndDate;
    QTime EndTime;
    QString Description;
    bool AlarmEnabled = false;
    int AlarmAdvance = 0;
    bool Dismissed = false;

    QStringList schedules; // user IDs whose calendars hold it
    int snoozeMinutes = 0;
    bool mark = false;

    QDateTime start() const { return QDateTime(StartDate, StartTime); }
    QDateTime end() const { return QDateTime(EndDate, EndTime); }
    // The maker's notices are read-only: nobody edits or deletes them here.
    bool isNotice() const { return UserId == QLatin1String(Everyone); }
    bool isShared() const { return schedules.size() > 1; }
    // True when the appointment touches the day (start or end on it, or spanning it).
    bool touches(const QDate& day) const { return StartDate <= day && day <= EndDate; }
};

} // namespace raz
