/*
 * Loads calendar appointments from Appointment.db, keeps them in memory, writes them back, and
 * tracks their reminders. Appointments are owned by m_appointments and indexed by KeyId in
 * m_byKey, whose raw pointers stay valid only while the owning entry exists. hold adds an
 * appointment to both, and DeleteAppointment or a sign-on removes it. The reminder clock gets the
 * list through appointments() and calls AlarmClockAlarm, which fills m_reminders; dismissing or
 * snoozing takes a key off that list. LoadRange does nothing until CalendarShown has been called.
 */
#include "calendar/dmd_pim.h"

#include "app/app_events.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/field.h"
#include "data/query.h"

#include <QUuid>
#include <algorithm>

namespace raz {

namespace {

// Every lookup by key uses this one-row select; openOne binds the key, and RefreshAppointment and
// PostAppointment check isEmpty to tell a missing row from a present one.
const QString kOne = QStringLiteral("select * from \"Appointment.db\" where (KeyId = :KeyId)");
// The user's own appointments and the maker's notices lying wholly inside the range.
const QString kRange = QStringLiteral(
    "select * from \"Appointment.db\" where (UserId = :UserId) and (StartDate >= :StartDate) and (EndDate <= :EndDate)\n"
    "union\n"
    "select * from \"Appointment.db\" where (UserId = :Everyone) and (StartDate >= :StartDate) and (EndDate <= :EndDate)");

// readRow relies on this to get QDate, QTime, bool and int values both from the union query of
// LoadRange and from the single-row query.
QVariant column(const TDataSet& ds, const char* name, TFieldType type)
{
    // A compound statement returns stored text; a live one the typed value.
    return fromStorage(type, ds.fieldByName(QString::fromLatin1(name))->value());
}

// Overwrites every stored column but leaves schedules, snoozeMinutes and mark alone, so callers
// set or restore those themselves.
void readRow(const TDataSet& ds, TAppointment& a)
{
    a.KeyId = column(ds, "KeyId", TFieldType::String).toString();
    a.UserId = column(ds, "UserId", TFieldType::String).toString();
    a.StartDate = column(ds, "StartDate", TFieldType::Date).toDate();
    a.StartTime = column(ds, "StartTime", TFieldType::Time).toTime();
    a.EndDate = column(ds, "EndDate", TFieldType::Date).toDate();
    a.EndTime = column(ds, "EndTime", TFieldType::Time).toTime();
    a.Description = column(ds, "Description", TFieldType::String).toString();
    a.AlarmEnabled = column(ds, "AlarmEnabled", TFieldType::Boolean).toBool();
    a.AlarmAdvance = column(ds, "AlarmAdvance", TFieldType::Integer).toInt();
    a.Dismissed = column(ds, "Dismissed", TFieldType::Boolean).toBool();
    // A missing time becomes midnight, so start() and end() always combine a valid date with a
    // valid time.
    if (!a.StartTime.isValid())
        a.StartTime = QTime(0, 0);
    if (!a.EndTime.isValid())
        a.EndTime = QTime(0, 0);
}

// The caller owns q and closes it after reading or posting.
void openOne(TQuery& q, const QString& key)
{
    q.setDatabaseName(QString::fromLatin1(TDatabase::dbData));
    q.setSql(kOne);
    q.setParam(QStringLiteral("KeyId"), key);
    q.open();
}

} // namespace

TdmdPIM::TdmdPIM(QObject* parent) : QObject(parent), m_alarm(new TReminderClock(this))
{
    setObjectName(QStringLiteral("dmdPIM"));
    // The clock is given a callback that builds the list from the current contents, not a copy
    // taken now, so appointments loaded or removed later are reflected.
    m_alarm->setAppointments([this] { return appointments(); });
    m_alarm->setOnAlarm([this](TAppointment& a, TReminderClock::Answer& answer) { AlarmClockAlarm(a, answer); });
    m_alarm->start();
    // A sign-on drops the loaded appointments and reminders; see signOnCompleted.
    connect(&TAppEvents::instance(), &TAppEvents::signOnCompleted, this, &TdmdPIM::signOnCompleted);
}

TdmdPIM::~TdmdPIM() = default;

QString TdmdPIM::currentSchedule()
{
    // Empty when no application object exists, so queries then match the owner column against an
    // empty text.
    return ZAZAVizavidivav::exists() ? app().UserName() : QString();
}

void TdmdPIM::CalendarShown()
{
    m_shown = true;
}

// Takes ownership, indexes the appointment by KeyId and has the clock watch each of its schedules.
// LoadRange skips keys already in m_byKey and NewAppointment uses a fresh UUID, so each key is
// held once.
TAppointment& TdmdPIM::hold(std::unique_ptr<TAppointment> appointment)
{
    TAppointment& a = *appointment;
    m_byKey.insert(a.KeyId, &a);
    m_appointments.push_back(std::move(appointment));
    for (const QString& s : a.schedules)
        m_alarm->watch(s);
    return a;
}

int TdmdPIM::LoadRange(const QDate& from, const QDate& to)
{
    // Returns 0 before the calendar has been shown or when either bound is invalid.
    if (!m_shown || !from.isValid() || !to.isValid())
        return 0;
    const QString user = currentSchedule();
    TQuery q(QString::fromLatin1(TDatabase::dbData), kRange);
    q.setParam(QStringLiteral("UserId"), user);
    q.setParam(QStringLiteral("Everyone"), QString::fromLatin1(TAppointment::Everyone));
    // Dates are bound as ISO yyyy-MM-dd text.
    q.setParam(QStringLiteral("StartDate"), from.toString(Qt::ISODate));
    q.setParam(QStringLiteral("EndDate"), to.toString(Qt::ISODate));
    q.open();
    int added = 0;
    for (q.first(); !q.eof(); q.next()) {
        auto a = std::make_unique<TAppointment>();
        readRow(q, *a);
        // Rows with an empty key are skipped, and keys already loaded keep their in-memory copy
        // with its snooze and mark state, so an overlapping range adds only new rows.
        if (a->KeyId.isEmpty() || m_byKey.contains(a->KeyId))
            continue;
        // A notice goes into the signed-on user's own schedule.
        a->schedules = {a->isNotice() ? user : a->UserId};
        // mark starts from the stored Dismissed; a notice dismissed earlier stays quiet through
        // m_quietNotices, because a notice's Dismissed is never written.
        a->mark = a->Dismissed || (a->isNotice() && m_quietNotices.contains(a->KeyId));
        hold(std::move(a));
        ++added;
    }
    q.close();
    // Signals only when at least one appointment was added.
    if (added > 0)
        Q_EMIT appointmentsChanged();
    return added;
}

void TdmdPIM::RefreshAppointment(TAppointment& appointment)
{
    TQuery q;
    openOne(q, appointment.KeyId);
    // A row no longer in the table leaves the appointment untouched and emits nothing.
    if (!q.isEmpty()) {
        // The stored row knows nothing of schedules, so they are kept across readRow. mark is
        // reset to the stored Dismissed, which drops a pending snooze mark.
        const QStringList schedules = appointment.schedules;
        readRow(q, appointment);
        appointment.schedules = schedules;
        appointment.mark = appointment.Dismissed;
        Q_EMIT appointmentsChanged();
    }
    q.close();
}

void TdmdPIM::PostAppointment(TAppointment& a)
{
    // Notices are refused before any database access.
    if (a.isNotice())
        throw RazError(QString::fromLatin1(NoticeReadOnlyText));
    TQuery q;
    openOne(q, a.KeyId);
    // A new row takes the key and the signed-on user as owner; an existing row keeps its stored
    // UserId.
    if (q.isEmpty()) {
        q.append();
        q.fieldByName(QStringLiteral("KeyId"))->setValue(a.KeyId);
        a.UserId = currentSchedule();
        q.fieldByName(QStringLiteral("UserId"))->setValue(a.UserId);
    } else {
        q.edit();
    }
    q.fieldByName(QStringLiteral("StartDate"))->setValue(a.StartDate);
    q.fieldByName(QStringLiteral("StartTime"))->setValue(a.StartTime);
    q.fieldByName(QStringLiteral("EndDate"))->setValue(a.EndDate);
    q.fieldByName(QStringLiteral("EndTime"))->setValue(a.EndTime);
    q.fieldByName(QStringLiteral("Description"))->setValue(a.Description);
    q.fieldByName(QStringLiteral("AlarmEnabled"))->setValue(a.AlarmEnabled);
    q.fieldByName(QStringLiteral("AlarmAdvance"))->setValue(a.AlarmAdvance);
    // mark is the in-memory dismissal state; copying it here makes a dismissal persist.
    a.Dismissed = a.mark;
    q.fieldByName(QStringLiteral("Dismissed"))->setValue(a.Dismissed);
    q.post();
    q.close();
    Q_EMIT appointmentsChanged();
}

void TdmdPIM::DeleteAppointment(const QString& key)
{
    // The table row goes first, then the reminder, the clock's watch and both in-memory records.
    // Pointers to this appointment held elsewhere become invalid once it is erased.
    TQuery q(QString::fromLatin1(TDatabase::dbData), QStringLiteral("delete from \"Appointment.db\" where (KeyId = :OLD_KeyId)"));
    q.setParam(QStringLiteral("OLD_KeyId"), key);
    q.execSql();
    removeReminder(key);
    m_alarm->forget(key);
    // m_byKey is cleared of the key before the owning entry is erased, so the index never points
    // at a freed appointment.
    m_byKey.remove(key);
    const auto it = std::find_if(m_appointments.begin(), m_appointments.end(),
                                 [&key](const auto& a) { return a->KeyId == key; });
    if (it != m_appointments.end())
        m_appointments.erase(it);
    Q_EMIT appointmentsChanged();
}

TAppointment& TdmdPIM::NewAppointment(const QString& subject, int leadMinutes, bool alarm, const QDate& startDate,
                                      const QTime& startTime, const QDate& endDate, const QTime& endTime)
{
    // The new appointment is owned by the signed-on user, lists only that user as its schedule,
    // and is held before it is written.
    auto made = std::make_unique<TAppointment>();
    made->KeyId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    made->UserId = currentSchedule();
    made->schedules = {made->UserId};
    made->Description = subject;
    made->AlarmAdvance = leadMinutes;
    made->AlarmEnabled = alarm;
    made->StartDate = startDate;
    made->StartTime = startTime;
    made->EndDate = endDate;
    made->EndTime = endTime;
    TAppointment& a = hold(std::move(made));
    PostAppointment(a);
    return a;
}

// Returns true only after the row was deleted. A shared appointment needs the answer All before
// the usual confirmation; answering No shows an error and stops.
bool TdmdPIM::DeleteSelected(TAppointment* appointment)
{
    Prompt& prompt = Prompt::current();
    if (!appointment) {
        prompt.information(QString::fromLatin1(SelectToDeleteText));
        return false;
    }
    if (appointment->isNotice()) {
        prompt.information(QString::fromLatin1(NoticeReadOnlyText));
        return false;
    }
    if (appointment->isShared()) {
        const auto answer = prompt.ask(Prompt::Kind::Question, QString::fromLatin1(SharedQuestion),
                                       Prompt::No | Prompt::All, Prompt::All);
        if (answer != Prompt::All) {
            prompt.error(QString::fromLatin1(NoScheduleText));
            return false;
        }
    }
    if (!prompt.confirm(QString::fromLatin1(DeleteQuestion)))
        return false;
    DeleteAppointment(appointment->KeyId);
    return true;
}

TAppointment* TdmdPIM::find(const QString& key) const
{
    // nullptr for a key that is not loaded.
    return m_byKey.value(key, nullptr);
}

QList<TAppointment*> TdmdPIM::appointments() const
{
    QList<TAppointment*> out;
    out.reserve(qsizetype(m_appointments.size()));
    for (const auto& a : m_appointments)
        out << a.get();
    return out;
}

QList<TAppointment*> TdmdPIM::between(const QString& schedule, const QDate& from, const QDate& to) const
{
    QList<TAppointment*> out;
    // An appointment is listed when its date span overlaps from..to, both ends inclusive, and the
    // schedule holds it. Stable sorting keeps load order for equal starts.
    for (const auto& a : m_appointments)
        if (a->StartDate <= to && a->EndDate >= from && a->schedules.contains(schedule))
            out << a.get();
    // By the wall-clock start: date, then time (a QDateTime compare would go
    // through the time zone for every pair).
    std::stable_sort(out.begin(), out.end(), [](const TAppointment* l, const TAppointment* r) {
        return l->StartDate != r->StartDate ? l->StartDate < r->StartDate : l->StartTime < r->StartTime;
    });
    return out;
}

// mark decides the answer. After SnoozeReminder(key, 5), the next alarm answers with 5 minutes and
// clears mark, so the alarm after that is raised as a reminder. A dismissed appointment answers
// with dismiss; otherwise the key is added to m_reminders once.
void TdmdPIM::AlarmClockAlarm(TAppointment& a, TReminderClock::Answer& answer)
{
    if (a.snoozeMinutes > 0 && a.mark) {
        answer.snoozeMinutes = a.snoozeMinutes;
        a.mark = false;
    } else if (a.mark) {
        answer.dismiss = true;
    } else if (!m_reminders.contains(a.KeyId)) {
        m_reminders << a.KeyId;
        Q_EMIT remindersChanged();
    }
}

void TdmdPIM::removeReminder(const QString& key)
{
    if (m_reminders.removeAll(key) > 0)
        Q_EMIT remindersChanged();
}

void TdmdPIM::DismissReminder(const QString& key)
{
    // An unknown key only leaves the reminder list.
    TAppointment* a = find(key);
    if (!a)
        return removeReminder(key);
    a->snoozeMinutes = 0;
    a->mark = true;
    // A regular appointment is posted so Dismissed is written. A notice cannot be posted, so its
    // dismissal is kept in memory in m_quietNotices.
    if (a->isNotice())
        m_quietNotices.insert(key);
    else
        PostAppointment(*a);
    removeReminder(key);
}

void TdmdPIM::SnoozeReminder(const QString& key, int minutes)
{
    TAppointment* a = find(key);
    if (!a)
        return removeReminder(key);
    // The new lead is set in memory only; mark together with snoozeMinutes makes the next alarm
    // answer with a snooze.
    a->AlarmAdvance = minutes;
    a->snoozeMinutes = minutes;
    a->mark = true;
    removeReminder(key);
}

void TdmdPIM::DismissAllReminders()
{
    // Iterates a copy because DismissReminder removes each key from m_reminders.
    const QStringList keys = m_reminders;
    for (const QString& key : keys)
        DismissReminder(key);
}

void TdmdPIM::signOnCompleted()
{
    // Another user may have signed on: the reminders and the loaded
    // appointments of the one before leave with their schedules.
    m_alarm->clearSchedules();
    // m_shown stays set, so the next LoadRange reloads for the new user.
    m_byKey.clear();
    m_appointments.clear();
    if (!m_reminders.isEmpty()) {
        m_reminders.clear();
        Q_EMIT remindersChanged();
    }
    Q_EMIT appointmentsChanged();
}

} // namespace raz
