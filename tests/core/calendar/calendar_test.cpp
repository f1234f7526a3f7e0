/*
 * Tests the calendar helpers and the calendar data module. TLeadTimes and TAppointmentTimes are
 * checked as pure functions against fixed tables. The Calendar tests use the fixture to write rows
 * by SQL and load them through TdmdPIM once CalendarShown has been called, then check both the
 * in-memory appointments and the stored columns. The Reminders tests load one alarmed appointment,
 * set the time with ScopedClock and call the alarm clock's tick by hand, so each step checks which
 * keys reminders() lists at an exact moment.
 */
#include "app/app_events.h"
#include "app/clock.h"
#include "app/raz_error.h"
#include "calendar/appointment_times.h"
#include "calendar/lead_times.h"
#include "core/calendar/calendar_fixture.h"

#include <QUuid>

namespace raz::test {
namespace {

// Parses an ISO date-time such as 2026-03-02T09:45:00; no offset is given, so Qt returns a local
// time.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

TEST(LeadTimes, TextsMinutesAndTheirFallbacks)
{
    // The thirteen texts match the minutes list below index by index; the last one, 1 week, maps
    // to 7200.
    EXPECT_EQ(TLeadTimes::texts(),
              (QStringList{"0 minutes", "5 minutes", "10 minutes", "15 minutes", "30 minutes", "1 hour", "2 hours",
                           "3 hours", "4 hours", "8 hours", "1 day", "2 days", "1 week"}));
    const QList<int> minutes{0, 5, 10, 15, 30, 60, 120, 180, 240, 480, 1440, 2880, 7200};
    // Each index must round-trip: minutes(i) gives the table value, and indexOf of that value
    // gives i back.
    for (int i = 0; i < TLeadTimes::Count; ++i) {
        EXPECT_EQ(TLeadTimes::minutes(i), minutes[i]) << i;
        EXPECT_EQ(TLeadTimes::indexOf(minutes[i]), i) << i;
    }
    EXPECT_EQ(TLeadTimes::indexOf(10080), 0) << "a real week is not in the table";
    // A value that is not in the table, such as 7, falls back to index 0, and an index outside
    // 0..12 gives 0 minutes.
    EXPECT_EQ(TLeadTimes::indexOf(7), 0);
    EXPECT_EQ(TLeadTimes::minutes(13), 0);
    EXPECT_EQ(TLeadTimes::minutes(-1), 0);
    // The snooze list matches the lead list from 5 minutes on, so it has twelve entries, running
    // from 5 minutes up to 7200.
    EXPECT_EQ(TLeadTimes::snoozeTexts().size(), 12);
    EXPECT_EQ(TLeadTimes::snoozeTexts().first(), QStringLiteral("5 minutes"));
    // Preselected snooze entry by lead time.
    const QList<QPair<int, int>> preselect{{0, 0}, {5, 0}, {7, 0}, {10, 1}, {60, 4}, {7200, 11}};
    // A lead of 0, or one not in the list such as 7, selects the first snooze entry. A lead of 60
    // sits at snooze index 4 because the list starts 5, 10, 15, 30.
    for (const auto& [lead, index] : preselect)
        EXPECT_EQ(TLeadTimes::snoozeIndexFor(lead), index) << lead;
    EXPECT_EQ(TLeadTimes::snoozeMinutes(0), 5);
    EXPECT_EQ(TLeadTimes::snoozeMinutes(11), 7200);
}

TEST(AppointmentTimes, EndFixUps)
{
    // Each case gives the start and end as entered, followed by the end date and time that fixEnd
    // must return.
    struct Case {
        const char *startDate, *startTime, *endDate, *endTime, *wantEndDate, *wantEndTime;
    };
    const Case cases[] = {
        // Nothing to fix.
        {"2026-03-02", "09:00:00", "2026-03-02", "10:00:00", "2026-03-02", "10:00:00"},
        {"2026-03-02", "09:00:00", "2026-03-04", "08:00:00", "2026-03-04", "08:00:00"},
        // A start after the end on the same day: end = start + 30 minutes.
        {"2026-03-02", "10:00:00", "2026-03-02", "09:00:00", "2026-03-02", "10:30:00"},
        // ... never past the end of the day.
        {"2026-03-02", "23:45:00", "2026-03-02", "23:00:00", "2026-03-02", "23:59:59"},
        {"2026-03-02", "23:29:59", "2026-03-02", "08:00:00", "2026-03-02", "23:59:59"},
        // A start date after the end date moves the end date; then the times.
        {"2026-03-05", "09:00:00", "2026-03-02", "10:00:00", "2026-03-05", "10:00:00"},
        {"2026-03-05", "11:00:00", "2026-03-02", "10:00:00", "2026-03-05", "11:30:00"},
        // Equal start and end is not "after".
        {"2026-03-02", "10:00:00", "2026-03-02", "10:00:00", "2026-03-02", "10:00:00"},
    };
    // Worked example: 23:29:59 plus 30 minutes is exactly 23:59:59, the cap, so both that row and
    // the 23:45 row end at 23:59:59.
    for (const Case& c : cases) {
        const auto fixed = TAppointmentTimes::fixEnd({QDate::fromString(QString::fromLatin1(c.startDate), Qt::ISODate),
                                                      QTime::fromString(QString::fromLatin1(c.startTime)),
                                                      QDate::fromString(QString::fromLatin1(c.endDate), Qt::ISODate),
                                                      QTime::fromString(QString::fromLatin1(c.endTime))});
        EXPECT_EQ(fixed.endDate.toString(Qt::ISODate), QString::fromLatin1(c.wantEndDate)) << c.startTime << " " << c.endTime;
        // QTime::toString with no format prints HH:mm:ss, the form the wanted times are written
        // in.
        EXPECT_EQ(fixed.endTime.toString(), QString::fromLatin1(c.wantEndTime)) << c.startTime << " " << c.endTime;
    }
}

TEST(AppointmentTimes, NewAppointmentSpan)
{
    const QDateTime now = at("2026-03-02T14:10:27");
    // A null date means today. The span starts at the given moment, 14:10:27, and ends 30 minutes
    // later at 14:40:27 on the same day.
    const auto today = TAppointmentTimes::newOnDay(QDate(), now);
    EXPECT_EQ(today, (TAppointmentTimes::Span{QDate(2026, 3, 2), QTime(14, 10, 27), QDate(2026, 3, 2), QTime(14, 40, 27)}));
    // A chosen date puts both the start and the end on that date.
    const auto chosen = TAppointmentTimes::newOnDay(QDate(2026, 3, 9), now);
    EXPECT_EQ(chosen.startDate, QDate(2026, 3, 9));
    EXPECT_EQ(chosen.endDate, QDate(2026, 3, 9));
    // At 23:50, adding 30 minutes would cross midnight, so the end is capped at 23:59:59 on the
    // start day.
    const auto late = TAppointmentTimes::newOnDay(QDate(), at("2026-03-02T23:50:00"));
    EXPECT_EQ(late.endDate, QDate(2026, 3, 2));
    EXPECT_EQ(late.endTime, QTime(23, 59, 59)) << "the end stays on the day";
}

using Calendar = CalendarFixture;

TEST_F(Calendar, RangeLoadsOwnAppointmentsAndNoticesWhollyInside)
{
    // Five rows cover the cases: the clerk's own row, a notice, another user's row, one running
    // past the end of the window and one starting before it.
    insertRow("own-in", "CLERK", at("2026-03-03T09:00:00"), at("2026-03-03T10:00:00"), "Title run");
    insertRow("notice", "VARUDO", at("2026-03-04T08:00:00"), at("2026-03-04T08:30:00"), "Host down Sunday");
    insertRow("other-user", "SALES", at("2026-03-03T09:00:00"), at("2026-03-03T10:00:00"), "Not mine");
    insertRow("ends-after", "CLERK", at("2026-03-08T23:00:00"), at("2026-03-09T01:00:00"), "Overnight");
    insertRow("starts-before", "CLERK", at("2026-02-28T23:00:00"), at("2026-03-02T01:00:00"), "Long");

    // LoadRange returns how many appointments it added; before CalendarShown it adds none.
    EXPECT_EQ(pim->LoadRange(QDate(2026, 3, 2), QDate(2026, 3, 8)), 0) << "nothing before the window was shown";
    pim->CalendarShown();
    // Only own-in and the notice lie wholly inside 2026-03-02 to 2026-03-08 and belong to the
    // clerk or are notices, hence 2.
    EXPECT_EQ(pim->LoadRange(QDate(2026, 3, 2), QDate(2026, 3, 8)), 2);
    ASSERT_TRUE(pim->find("own-in"));
    ASSERT_TRUE(pim->find("notice"));
    EXPECT_FALSE(pim->find("other-user"));
    EXPECT_FALSE(pim->find("ends-after")) << "an appointment ending after the range is not loaded by it";
    EXPECT_FALSE(pim->find("starts-before"));
    // The notice sits in the signed-on user's own schedule.
    EXPECT_EQ(pim->find("notice")->schedules, QStringList{"CLERK"});
    EXPECT_TRUE(pim->find("notice")->isNotice());
    EXPECT_EQ(pim->find("own-in")->Description, QStringLiteral("Title run"));
    EXPECT_EQ(pim->find("own-in")->StartTime, QTime(9, 0));

    // Loading again adds nothing twice; a wider range brings the rest.
    EXPECT_EQ(pim->LoadRange(QDate(2026, 3, 2), QDate(2026, 3, 8)), 0);
    // The wider range, 2026-02-28 to 2026-03-09, takes in ends-after and starts-before; the two
    // already loaded are not counted again.
    EXPECT_EQ(pim->LoadRange(QDate(2026, 2, 28), QDate(2026, 3, 9)), 2);
    // LoadDay on a day that is already loaded adds nothing.
    EXPECT_EQ(pim->LoadDay(QDate(2026, 3, 3)), 0);
    EXPECT_EQ(pim->between("CLERK", QDate(2026, 3, 1), QDate(2026, 3, 1)).size(), 1) << "a long one touches the days it spans";

    // Another user sees the notice in his own schedule, not the clerk's rows.
    app().setUserName(QStringLiteral("SALES"));
    // A second data module for the new user; it needs its own CalendarShown before it loads
    // anything.
    TdmdPIM other;
    other.CalendarShown();
    // For SALES, the two are the notice and the other-user row.
    EXPECT_EQ(other.LoadRange(QDate(2026, 3, 2), QDate(2026, 3, 8)), 2);
    EXPECT_EQ(other.find("notice")->schedules, QStringList{"SALES"});
    EXPECT_TRUE(other.find("other-user"));
    EXPECT_FALSE(other.find("own-in"));
}

TEST_F(Calendar, NewPostRefreshAndDeleteGoThroughTheTable)
{
    // NewAppointment writes the row at once, with a fresh UUID as its key and the signed-on user
    // as owner, and returns a reference to the appointment held by the data module.
    TAppointment& a = pim->NewAppointment("New Appointment", 15, false, QDate(2026, 3, 2), QTime(9, 0), QDate(2026, 3, 2),
                                          QTime(9, 30));
    const QString key = a.KeyId;
    EXPECT_FALSE(QUuid::fromString(key).isNull()) << key.toStdString();
    EXPECT_EQ(stored(key, "UserId").toString(), QStringLiteral("CLERK"));
    EXPECT_EQ(stored(key, "AlarmAdvance").toInt(), 15);
    EXPECT_EQ(stored(key, "Description").toString(), QStringLiteral("New Appointment"));

    a.Description = "Deliver plates";
    a.AlarmEnabled = true;
    a.AlarmAdvance = 7200;
    a.EndTime = QTime(11, 15);
    // The post updates the existing row rather than adding another, which the row count of 1
    // checks.
    pim->PostAppointment(a);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(stored(key, "Description").toString(), QStringLiteral("Deliver plates"));
    EXPECT_EQ(stored(key, "AlarmAdvance").toInt(), 7200) << "1 week is stored as 7200";
    EXPECT_EQ(stored(key, "AlarmEnabled").toInt(), 1);

    // Another station changed the row: refresh copies every value back.
    TDatabase::instance().exec(QStringLiteral("update data.\"Appointment\" set Description = 'Moved', StartTime = '08:00:00.000' where KeyId = ?"), {key});
    // RefreshAppointment reads the row by key and copies its stored values into the appointment.
    pim->RefreshAppointment(a);
    EXPECT_EQ(a.Description, QStringLiteral("Moved"));
    EXPECT_EQ(a.StartTime, QTime(8, 0));

    // A row that has gone is inserted again by a post (with the same key).
    TDatabase::instance().exec(QStringLiteral("delete from data.\"Appointment\""));
    pim->RefreshAppointment(a);
    EXPECT_EQ(a.Description, QStringLiteral("Moved")) << "nothing to refresh from";
    // With no row for the key, the post inserts it again under the same KeyId, so stored() finds
    // it.
    pim->PostAppointment(a);
    EXPECT_EQ(stored(key, "Description").toString(), QStringLiteral("Moved"));

    // Deleting removes both the table row and the in-memory appointment, so find no longer returns
    // it.
    pim->DeleteAppointment(key);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(pim->find(key));
}

TEST_F(Calendar, NoticesAreReadOnly)
{
    insertRow("notice", "VARUDO", at("2026-03-04T08:00:00"), at("2026-03-04T08:30:00"), "Host down Sunday");
    pim->CalendarShown();
    pim->LoadDay(QDate(2026, 3, 4));
    TAppointment* notice = pim->find("notice");
    ASSERT_TRUE(notice);
    notice->Description = "changed";
    // Posting a notice throws RazError, and the stored description stays as it was written.
    EXPECT_THROW(pim->PostAppointment(*notice), RazError);
    // DeleteSelected may ask questions, so a scripted prompt answers them; for a notice it returns
    // false and the row stays.
    ScriptedPrompt prompt;
    EXPECT_FALSE(pim->DeleteSelected(notice));
    EXPECT_EQ(stored("notice", "Description").toString(), QStringLiteral("Host down Sunday"));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(Calendar, DeleteAsksItsQuestions)
{
    // Every prompt text is recorded, so each step clears the list and then checks exactly what was
    // asked.
    ScriptedPrompt prompt;
    // With nothing selected, the only thing said is the request to select an appointment.
    EXPECT_FALSE(pim->DeleteSelected(nullptr));
    EXPECT_EQ(prompt.texts(), QStringList{"Please select an appointment to delete."});

    TAppointment& a = pim->NewAppointment("A", 15, false, QDate(2026, 3, 2), QTime(9, 0), QDate(2026, 3, 2), QTime(9, 30));
    const QString key = a.KeyId;
    prompt.clear();
    // Answers are matched to a question by part of its text; answering No to the confirmation
    // leaves the row.
    prompt.answer("Are you sure", Prompt::No);
    EXPECT_FALSE(pim->DeleteSelected(&a));
    EXPECT_EQ(prompt.texts(), QStringList{"Are you sure you want to delete the selected appointment?"});
    EXPECT_EQ(rowCount(), 1);

    // Shared with another schedule: No deletes nothing and says why.
    a.schedules << "SALES";
    prompt.clear();
    prompt.answer("shared with other schedules", Prompt::No);
    EXPECT_FALSE(pim->DeleteSelected(&a));
    // No to the shared question is followed by an explanatory message and no confirmation, and the
    // row stays.
    EXPECT_EQ(prompt.texts(), (QStringList{QString::fromLatin1(TdmdPIM::SharedQuestion),
                                           "No schedule is selected.\r\nCould not remove appointment from schedule."}));
    EXPECT_EQ(rowCount(), 1);

    // All, then Yes: gone.
    ScriptedPrompt yes;
    // All answers the shared question and Yes answers the confirmation, so exactly two prompts are
    // said and the row is deleted.
    yes.answer("shared with other schedules", Prompt::All);
    yes.answer("Are you sure", Prompt::Yes);
    EXPECT_TRUE(pim->DeleteSelected(&a));
    EXPECT_EQ(yes.said().size(), 2);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(pim->find(key));
}

// The reminder clock, stepped by hand with the clock set: one appointment at
// 10:00-11:00 with a 15-minute lead.
class Reminders : public CalendarFixture {
protected:
    // Each test starts with the meeting loaded for 2026-03-02 after CalendarShown, so its reminder
    // is due from 09:45, 15 minutes before the 10:00 start.
    void SetUp() override
    {
        CalendarFixture::SetUp();
        insertRow("meeting", "CLERK", at("2026-03-02T10:00:00"), at("2026-03-02T11:00:00"), "Bank", true, 15);
        pim->CalendarShown();
        pim->LoadDay(QDate(2026, 3, 2));
    }
    // One tick of the clock at a moment; the reminders listed afterwards.
    QStringList tickAt(const char* moment)
    {
        // ScopedClock fixes the time for this call only; the tick reads that time, and the list
        // returned is what it left.
        ScopedClock clock(at(moment));
        pim->alarmClock().tick();
        return pim->reminders();
    }
};

TEST_F(Reminders, ClockRunsEveryTenSeconds)
{
    // The interval is in milliseconds: 10000 is ten seconds.
    EXPECT_EQ(pim->alarmClock().timer().interval(), 10000);
    EXPECT_TRUE(pim->alarmClock().isActive());
}

TEST_F(Reminders, DueFromLeadTimeUntilTheEndAndListedOnce)
{
    const QStringList none, meeting{"meeting"};
    struct Step {
        const char* moment;
        QStringList listed;
    };
    // 09:44:59 is one second before the lead time, so nothing is listed. From 09:45:00 the meeting
    // is listed, and a later tick still lists it only once.
    const Step steps[] = {{"2026-03-02T09:44:59", none}, {"2026-03-02T09:45:00", meeting}, {"2026-03-02T09:45:10", meeting}};
    for (const Step& s : steps)
        EXPECT_EQ(tickAt(s.moment), s.listed) << s.moment;

    // An appointment without a reminder, or already over, never comes.
    insertRow("quiet", "CLERK", at("2026-03-02T10:00:00"), at("2026-03-02T10:30:00"), "No alarm", false, 15);
    insertRow("over", "CLERK", at("2026-03-02T08:00:00"), at("2026-03-02T09:00:00"), "Done", true, 15);
    pim->LoadDay(QDate(2026, 3, 2));
    EXPECT_EQ(tickAt("2026-03-02T09:50:00"), meeting);
}

TEST_F(Reminders, DismissStaysQuietAndIsStored)
{
    ASSERT_EQ(tickAt("2026-03-02T09:45:00"), QStringList{"meeting"});
    // Dismissing removes the entry at once and stores Dismissed = 1, so ticks at 09:45:10 and
    // 09:55, and at 10:30 inside the meeting, stay quiet.
    pim->DismissReminder("meeting");
    EXPECT_TRUE(pim->reminders().isEmpty());
    EXPECT_EQ(stored("meeting", "Dismissed").toInt(), 1);
    for (const char* moment : {"2026-03-02T09:45:10", "2026-03-02T09:55:00", "2026-03-02T10:30:00"})
        EXPECT_TRUE(tickAt(moment).isEmpty()) << moment;

    // A fresh run reads the stored flag: no reminder either.
    TdmdPIM next;
    next.CalendarShown();
    next.LoadDay(QDate(2026, 3, 2));
    ScopedClock clock(at("2026-03-02T09:50:00"));
    next.alarmClock().tick();
    next.alarmClock().tick();
    EXPECT_TRUE(next.reminders().isEmpty());
}

TEST_F(Reminders, SnoozeBringsTheReminderBackAfterTheChosenMinutes)
{
    ASSERT_EQ(tickAt("2026-03-02T09:45:00"), QStringList{"meeting"});
    // Snoozing for 10 minutes at 09:45 sets the lead time to 10 and removes the entry from the
    // list.
    pim->SnoozeReminder("meeting", 10);
    EXPECT_TRUE(pim->reminders().isEmpty());
    EXPECT_EQ(pim->find("meeting")->AlarmAdvance, 10) << "the chosen interval becomes the lead time";
    EXPECT_EQ(stored("meeting", "Dismissed").toInt(), 0) << "a snooze is kept in memory";
    EXPECT_TRUE(tickAt("2026-03-02T09:45:10").isEmpty()) << "the clock snoozes it";
    EXPECT_FALSE(pim->find("meeting")->mark);
    // Worked timing: the snooze took effect on the 09:45:10 tick, and 09:45:10 plus 10 minutes is
    // 09:55:10, so 09:55:09 is still quiet.
    EXPECT_TRUE(tickAt("2026-03-02T09:55:09").isEmpty());
    EXPECT_EQ(tickAt("2026-03-02T09:55:10"), QStringList{"meeting"}) << "back ten minutes after the snooze";

    // Dismissed this time: quiet for good.
    pim->DismissReminder("meeting");
    EXPECT_TRUE(tickAt("2026-03-02T09:55:20").isEmpty());
    EXPECT_TRUE(tickAt("2026-03-02T10:20:00").isEmpty());
}

TEST_F(Reminders, DeletingTakesTheReminderAway)
{
    ASSERT_EQ(tickAt("2026-03-02T09:45:00"), QStringList{"meeting"});
    // Deleting the appointment also drops its listed reminder, and the next tick does not bring it
    // back.
    pim->DeleteAppointment("meeting");
    EXPECT_TRUE(pim->reminders().isEmpty());
    EXPECT_TRUE(tickAt("2026-03-02T09:46:00").isEmpty());
}

TEST_F(Reminders, SignOnEmptiesTheSchedulesAndNoticesStayDismissedInMemory)
{
    // A notice with a 30-minute lead is due from 09:30, so the 09:45 tick lists both entries.
    insertRow("notice", "VARUDO", at("2026-03-02T10:00:00"), at("2026-03-02T10:30:00"), "Host down", true, 30);
    pim->LoadDay(QDate(2026, 3, 2));
    ASSERT_EQ(tickAt("2026-03-02T09:45:00"), (QStringList{"meeting", "notice"}));
    // Dismissing a notice keeps it quiet in memory only; its stored row keeps Dismissed = 0.
    pim->DismissReminder("notice");
    EXPECT_EQ(stored("notice", "Dismissed").toInt(), 0) << "the maker's notice is not changed for everyone";

    // The sign-on signal clears both the listed reminders and the schedules the alarm clock
    // watches.
    Q_EMIT TAppEvents::instance().signOnCompleted();
    EXPECT_TRUE(pim->reminders().isEmpty());
    EXPECT_TRUE(pim->alarmClock().schedules().isEmpty());
    EXPECT_TRUE(tickAt("2026-03-02T09:46:00").isEmpty()) << "no schedule is watched after a sign-on";

    // The next load watches the user's schedule again; the dismissed notice stays quiet.
    pim->LoadDay(QDate(2026, 3, 2));
    // Only the meeting appears at 09:47, even though the notice's 30-minute lead also covers that
    // moment.
    EXPECT_EQ(tickAt("2026-03-02T09:47:00"), QStringList{"meeting"});
}

} // namespace
} // namespace raz::test
