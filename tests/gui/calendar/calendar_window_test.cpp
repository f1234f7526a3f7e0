/*
 * Tests the calendar window on a pinned clock with four stored appointments. Between them they
 * cover today, one crossing midnight, one owned by another user two days on, and one with a
 * reminder. The fixture builds the window after the clock and the rows, so it opens on that day
 * with them loaded. The tests drive actions, views and dialogs through keys and direct calls, and
 * check the results both in memory (pim->find) and in stored rows. Several tests also save
 * screenshots of what they show.
 */
#include "app/clock.h"
#include "calendar/dmd_pim.h"
#include "calendar/lead_times.h"
#include "core/calendar/calendar_fixture.h"
#include "gui/calendar/day_grid_view.h"
#include "gui/calendar/day_view.h"
#include "gui/calendar/dlg_alarm.h"
#include "gui/calendar/dlg_appointment.h"
#include "gui/calendar/frm_calendar.h"
#include "gui/transactions/next_dialog.h"
#include "support/screenshots.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

namespace raz::test {
namespace {

// ISO text without an offset, so each moment is local time.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// The calendar window on a fixed day (Monday 2 March 2026, 09:40) at 1366x768.
class CalendarWindow : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        prepareScreenshots();
        // The clock is pinned before the window is made, because the window picks today and loads
        // appointments when it opens.
        clock = std::make_unique<ScopedClock>(at("2026-03-02T09:40:00"));
        // The only row created with its reminder on, with a 15-minute lead, which the reminder
        // test relies on.
        insertRow("bank", "CLERK", at("2026-03-02T10:00:00"), at("2026-03-02T11:00:00"), "Bank deposit", true, 15);
        insertRow("plates", "CLERK", at("2026-03-02T10:30:00"), at("2026-03-02T12:00:00"), "Plate delivery");
        // Owned by another user and two days after today; it opens read-only and still loads
        // within the margin.
        insertRow("notice", "VARUDO", at("2026-03-04T07:00:00"), at("2026-03-04T08:00:00"), "Host maintenance");
        // Ends on the next day, yet still counts among today's shown appointments.
        insertRow("overnight", "CLERK", at("2026-03-02T22:00:00"), at("2026-03-03T02:00:00"), "Overnight backup");
        window = std::make_unique<TfrmCalendar>(*pim);
        window->resize(1366, 720);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        clock.reset();
        CalendarFixture::TearDown();
    }
    // Looks an action up by object name; null when the window has none by that name.
    QAction* act(const char* name) const { return window->action(QString::fromLatin1(name)); }

    std::unique_ptr<ScopedClock> clock;
    std::unique_ptr<TfrmCalendar> window;
};

TEST_F(CalendarWindow, OpensOnTodaysDayPageWithItsActions)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(window->page(), TfrmCalendar::DayPage);
    EXPECT_EQ(window->firstSelected(), QDate(2026, 3, 2));
    EXPECT_EQ(window->datePicker()->selectedDate(), QDate(2026, 3, 2));
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("pgViews"));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("D&ay"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("W&eek"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("M&onth"));

    struct Want {
        const char *name, *text, *key;
    };
    const Want wants[] = {{"actNew", "&New", "Ctrl+N"},         {"actEdit", "Ed&it", "Ctrl+E"},
                          {"actDelete", "&Delete", "Ctrl+D"},   {"actPrint", "&Print", "Ctrl+P"},
                          {"actPrevious", "Previou&s", "Ctrl+S"}, {"actNext", "Nex&t", "Ctrl+T"},
                          {"actExit", "E&xit", "Ctrl+X"},       {"actEmail", "E&mail MOX", "Ctrl+M"},
                          {"actHelp", "&Help", "Ctrl+H"}};
    QSet<QString> keys;
    for (const Want& w : wants) {
        QAction* a = act(w.name);
        ASSERT_TRUE(a) << w.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(w.text));
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(w.key));
        keys << a->shortcut().toString();
    }
    // A set keeps each distinct shortcut once, so its size equals the number of actions only if no
    // two share a key.
    EXPECT_EQ(keys.size(), int(std::size(wants))) << "every shortcut fires on its own";

    // Loaded: today's two plus the overnight one, and the notice two days on (within the margin).
    EXPECT_TRUE(pim->find("bank") && pim->find("plates") && pim->find("overnight") && pim->find("notice"));
    // Three shown, namely bank, plates and overnight; the notice is loaded but falls on the 4th.
    EXPECT_EQ(window->dayView()->shownAppointments().size(), 3);
    // Nothing selected: the appointment actions wait, and say so.
    for (const char* name : {"actEdit", "actDelete", "actPrint"}) {
        EXPECT_FALSE(act(name)->isEnabled()) << name;
        EXPECT_FALSE(act(name)->toolTip().isEmpty()) << name;
    }
    EXPECT_TRUE(act("actNew")->isEnabled());
}

TEST_F(CalendarWindow, KeyboardSelectsAnAppointmentAndEditsIt)
{
    TDayView* day = window->dayView();
    day->setFocus();
    // 08:00 is the cursor's start; two rows down is 09:00, four more is 10:00 (the bank).
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(day, Qt::Key_Down);
    // With half-hour rows, four steps down from 08:00 reach 10:00, where the bank starts.
    EXPECT_EQ(day->selectedAppointment(), pim->find("bank"));
    EXPECT_TRUE(act("actEdit")->isEnabled());
    EXPECT_TRUE(act("actDelete")->isEnabled());

    bool seen = false;
    // The step runs on the next dialog to open, and seen tells whether it ran at all.
    onNextDialog(
        [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Appointment"));
            auto* subject = d->findChild<QLineEdit*>(QStringLiteral("edtSubject"));
            subject->setText(QStringLiteral("Bank deposit and title"));
            // Index 12 is the last of the 13 reminder entries, and the row then holds 7200.
            d->findChild<QComboBox*>(QStringLiteral("cbReminder"))->setCurrentIndex(12);
            d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        },
        &seen);
    QTest::keyClick(day, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(seen);
    EXPECT_EQ(stored("bank", "Description").toString(), QStringLiteral("Bank deposit and title"));
    EXPECT_EQ(stored("bank", "AlarmAdvance").toInt(), 7200);

    // Escape leaves the appointment as it was.
    onNextDialog([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("edtSubject"))->setText(QStringLiteral("lost"));
        QTest::keyClick(d, Qt::Key_Escape);
    }, &seen);
    // Return opens the selected appointment's dialog just as Ctrl+E does.
    QTest::keyClick(day, Qt::Key_Return);
    EXPECT_TRUE(seen);
    EXPECT_EQ(pim->find("bank")->Description, QStringLiteral("Bank deposit and title"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CalendarWindow, NewTakesTheSelectedCellsOrNowAndItsDefaults)
{
    // Half-hour cells from midnight: cell 28 starts at 28 × 30 min = 14:00, and cell 31 starts at
    // 15:30, so the selection ends at 16:00.
    window->dayView()->selectCells(QDate(2026, 3, 2), 28, 31); // 14:00 to 16:00
    onNextDialog([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    window->newAppointment();
    TAppointment* made = window->dayView()->selectedAppointment();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Description, QStringLiteral("New Appointment"));
    EXPECT_EQ(made->start(), at("2026-03-02T14:00:00"));
    EXPECT_EQ(made->end(), at("2026-03-02T16:00:00"));
    EXPECT_EQ(made->AlarmAdvance, 15);
    EXPECT_FALSE(made->AlarmEnabled);
    // The four fixture rows plus the new one.
    EXPECT_EQ(rowCount(), 5);

    // In the month view: on the selected day, from now to now + 30.
    window->showPage(TfrmCalendar::MonthPage);
    // With no cells chosen, the month view uses the current time on the selected day: 09:40 on the
    // 20th, ending 30 minutes later at 10:10.
    window->selectDates(QDate(2026, 3, 20), QDate(2026, 3, 20));
    // The window is active again once the first dialog has closed (as under a window manager).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->monthView()->setFocus();
    bool seen = false;
    // Escape closes this dialog, yet the new appointment is already stored, as the count of six
    // shows.
    onNextDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, &seen);
    QTest::keyClick(window->monthView(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(seen);
    TAppointment* monthly = window->monthView()->selectedAppointment();
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly->start(), at("2026-03-20T09:40:00"));
    EXPECT_EQ(monthly->end(), at("2026-03-20T10:10:00"));
    EXPECT_EQ(rowCount(), 6) << "a new appointment is stored at once";
}

TEST_F(CalendarWindow, AppointmentDialogMovesTheEndAlong)
{
    TAppointment* a = pim->find("bank");
    // A 30-minute appointment near midnight, so moving its start later has to push the end past
    // the day.
    a->StartTime = QTime(23, 0);
    a->EndTime = QTime(23, 30);
    TdlgAppointment dialog(*pim, *a, window.get());
    auto* startTime = dialog.findChild<QTimeEdit*>(QStringLiteral("edtStartTime"));
    auto* endTime = dialog.findChild<QTimeEdit*>(QStringLiteral("edtEndTime"));
    auto* startDate = dialog.findChild<QDateEdit*>(QStringLiteral("edtStartDate"));
    auto* endDate = dialog.findChild<QDateEdit*>(QStringLiteral("edtEndDate"));
    startTime->setTime(QTime(23, 45));
    // The end is held at 23:59:59 on the same day rather than carried past midnight.
    EXPECT_EQ(endTime->time(), QTime(23, 59, 59));
    EXPECT_EQ(endDate->date(), QDate(2026, 3, 2));
    // Moving the start date moves the end date with it.
    startDate->setDate(QDate(2026, 3, 5));
    EXPECT_EQ(endDate->date(), QDate(2026, 3, 5));
    for (const char* text : {"Su&bject:", "&Start Time:", "&End Time:"}) {
        bool found = false;
        for (QLabel* l : dialog.findChildren<QLabel*>())
            found = found || l->text() == QString::fromLatin1(text);
        EXPECT_TRUE(found) << text;
    }
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("chkReminder"))->text(), QStringLiteral("&Reminder:"));
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("cbReminder"))->count(), 13);
    saveScreenshot(&dialog, QStringLiteral("calendar-appointment.png"));
}

TEST_F(CalendarWindow, NoticeOpensReadOnly)
{
    // The notice belongs to another user, so its subject and OK are disabled.
    TdlgAppointment dialog(*pim, *pim->find("notice"), window.get());
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("edtSubject"))->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->isEnabled());
}

TEST_F(CalendarWindow, PreviousAndNextStepEachView)
{
    QTest::keyClick(window->dayView(), Qt::Key_T, Qt::ControlModifier);
    // Ctrl+T steps one day forward, from 2 to 3 March, and two Ctrl+S from there land on 1 March.
    EXPECT_EQ(window->firstSelected(), QDate(2026, 3, 3));
    QTest::keyClick(window->dayView(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window->dayView(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window->firstSelected(), QDate(2026, 3, 1));
    EXPECT_EQ(window->datePicker()->selectedDate(), QDate(2026, 3, 1)) << "the month calendar follows";

    QTest::keyClick(window->dayView(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window->page(), TfrmCalendar::WeekPage);
    window->next();
    // In the week view the step is seven days: from 1 March to 8 March.
    EXPECT_EQ(window->firstSelected(), QDate(2026, 3, 8));

    window->showPage(TfrmCalendar::MonthPage);
    window->selectDates(QDate(2026, 12, 15), QDate(2026, 12, 15));
    window->next();
    // In the month view the step is one month and crosses the year: 15 December becomes 15 January
    // 2027, and two steps back reach 15 November.
    EXPECT_EQ(window->firstSelected(), QDate(2027, 1, 15));
    EXPECT_EQ(window->monthView()->shownMonth(), QDate(2027, 1, 1));
    window->previous();
    window->previous();
    EXPECT_EQ(window->firstSelected(), QDate(2026, 11, 15));
}

TEST_F(CalendarWindow, SeveralSelectedDaysShowSideBySide)
{
    window->selectDates(QDate(2026, 3, 2), QDate(2026, 3, 4));
    EXPECT_EQ(window->dayView()->dayCount(), 3);
    EXPECT_EQ(window->dayView()->shownAppointments().size(), 4) << "the notice of the 4th too";
    // The viewport is shared among 36 rows, each rounded to whole pixels.
    EXPECT_EQ(window->dayView()->rowHeight(), qRound(window->dayView()->viewport()->height() / 36.0));
    saveScreenshot(window.get(), QStringLiteral("calendar-day-1366.png"));
    window->showPage(TfrmCalendar::WeekPage);
    saveScreenshot(window.get(), QStringLiteral("calendar-week-1366.png"));
    window->showPage(TfrmCalendar::MonthPage);
    saveScreenshot(window.get(), QStringLiteral("calendar-month-1366.png"));
    // The month grid starts where the view's own static rule puts it for 2 March.
    EXPECT_EQ(window->monthView()->firstDay(), TDayGridView::firstShownDay(TDayGridView::Mode::Month, QDate(2026, 3, 2)));
}

TEST_F(CalendarWindow, DeleteAsksAndRemoves)
{
    // Cell 23 is 11:30; the bank has ended at 11:00, so only the plates cover it.
    window->dayView()->selectCells(QDate(2026, 3, 2), 23, 23); // 11:30: the plates only
    ASSERT_EQ(window->dayView()->selectedAppointment(), pim->find("plates"));
    ScriptedPrompt prompt;
    // The prompt is answered by text prefix, so the confirmation is answered Yes without a real
    // message box.
    prompt.answer("Are you sure", Prompt::Yes);
    QTest::keyClick(window->dayView(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(prompt.saw("Are you sure you want to delete the selected appointment?"));
    EXPECT_FALSE(pim->find("plates"));
    // The deleted appointment was the selection, so nothing is left for Delete to act on.
    EXPECT_FALSE(act("actDelete")->isEnabled());
}

TEST_F(CalendarWindow, PrintsTheDayViewFortyEightRowsAPage)
{
    // The selection is one cell at 10:00.
    window->dayView()->selectCells(QDate(2026, 3, 2), 20, 20);
    const QList<QImage> pages = window->printPages();
    // 48 half-hour rows make the whole day, and all of them fit on one page.
    ASSERT_EQ(pages.size(), 1) << "48 half-hour rows on one page";
    const QImage& page = pages.first();
    // Black grid lines: a column of the page crosses at least 48 black row lines.
    int black = 0;
    const int x = page.width() / 2;
    // A vertical line through the page's middle crosses every black horizontal row line, so 48 or
    // more black pixels show the rows were drawn.
    for (int y = 0; y < page.height(); ++y)
        black += page.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GE(black, 48);
    EXPECT_TRUE(page.save(screenshotFolder() + QStringLiteral("/calendar-print.png")));
}

TEST_F(CalendarWindow, ReminderShowsSnoozesAndComesBack)
{
    // The alarm dialog only shows itself when a tick of the alarm clock finds something due.
    TdlgAlarm alarm(*pim);
    {
        ScopedClock later(at("2026-03-02T09:45:00"));
        // At 09:45 the bank is 15 minutes from its 10:00 start, which is within its lead, so it
        // becomes due.
        pim->alarmClock().tick();
    }
    ASSERT_TRUE(alarm.isVisible());
    EXPECT_EQ(alarm.windowTitle(), QStringLiteral("Reminders"));
    ASSERT_EQ(alarm.list()->topLevelItemCount(), 1);
    EXPECT_EQ(alarm.list()->headerItem()->text(0), QStringLiteral("Description"));
    EXPECT_EQ(alarm.list()->headerItem()->text(1), QStringLiteral("Due at"));
    EXPECT_EQ(alarm.list()->topLevelItem(0)->text(0), QStringLiteral("Bank deposit"));
    // The time shown is the appointment's start, not the moment it fell due.
    EXPECT_EQ(alarm.list()->topLevelItem(0)->text(1), QStringLiteral("10:00:00"));
    auto* snoozeList = alarm.findChild<QComboBox*>(QStringLiteral("cbSnooze"));
    EXPECT_EQ(snoozeList->currentText(), QStringLiteral("15 minutes")) << "the entry of the lead time";
    saveScreenshot(&alarm, QStringLiteral("calendar-reminders.png"));

    snoozeList->setCurrentIndex(0); // 5 minutes
    alarm.findChild<QPushButton*>(QStringLiteral("btnSnooze"))->click();
    EXPECT_FALSE(alarm.isVisible()) << "hidden once the list is empty";
    // Each moment is checked under its own pinned clock; the second is one second before the
    // snooze runs out.
    for (const char* moment : {"2026-03-02T09:45:10", "2026-03-02T09:50:09"}) {
        ScopedClock c(at(moment));
        pim->alarmClock().tick();
        EXPECT_FALSE(alarm.isVisible()) << moment;
    }
    {
        ScopedClock back(at("2026-03-02T09:50:10"));
        pim->alarmClock().tick();
    }
    EXPECT_TRUE(alarm.isVisible());
    alarm.findChild<QPushButton*>(QStringLiteral("btnDismiss"))->click();
    EXPECT_FALSE(alarm.isVisible());
    // Dismissing stores the flag on the row, not only in memory.
    EXPECT_EQ(stored("bank", "Dismissed").toInt(), 1);
}

} // namespace
} // namespace raz::test
