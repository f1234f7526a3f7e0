// The calendar: a month of 5,000 appointments loaded and painted in the month
// view, and one tick of the reminder clock over 1,000 loaded appointments.
#include "bench_main.h"
#include "app/clock.h"
#include "app/core_startup.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "calendar/dmd_pim.h"
#include "data/database.h"
#include "gui/calendar/day_grid_view.h"
#include "gui/calendar/day_view.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace raz;

namespace {

// Each count sets how many rows Root inserts and is checked again after loading, so the inserts
// and the checks stay in step.
constexpr int MonthAppointments = 5000;
constexpr int TickAppointments = 1000;

// Members are built in declaration order: dir exists before the body uses its path, and quiet
// exists before previous is set by installing it.
struct Root {
    QTemporaryDir dir;
    LogPrompt quiet{[](Prompt::Kind, const QString&) {}};
    Prompt* previous;

    // Installing the quiet prompt here, ahead of the body, sends any prompt raised by create or
    // startCore to it.
    Root() : previous(Prompt::install(&quiet))
    {
        ZAZAVizavidivav::create({dir.path(), QStringLiteral(RAZ_BIN_DIR "/raz")});
        startCore();
        auto& db = TDatabase::instance();
        db.exec(QStringLiteral("BEGIN"));
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("INSERT INTO data.\"Appointment\" (KeyId, UserId, StartDate, StartTime, EndDate, EndTime, "
                                 "Description, AlarmEnabled, AlarmAdvance, Dismissed) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        // Binds the ten values in the INSERT's column order. The end is start plus minutes, so a
        // 30-minute row from 08:00 on 1 March ends at 08:30 the same day, stored as 2026-03-01 and
        // 08:30:00.000.
        auto add = [&q](const QString& key, const char* user, const QDateTime& start, int minutes, bool alarm) {
            const QDateTime end = start.addSecs(minutes * 60);
            q.addBindValue(key);
            q.addBindValue(QString::fromLatin1(user));
            q.addBindValue(start.date().toString(Qt::ISODate));
            q.addBindValue(start.time().toString(QStringLiteral("HH:mm:ss.zzz")));
            q.addBindValue(end.date().toString(Qt::ISODate));
            q.addBindValue(end.time().toString(QStringLiteral("HH:mm:ss.zzz")));
            q.addBindValue(QStringLiteral("Appointment ") + key);
            q.addBindValue(alarm ? 1 : 0);
            q.addBindValue(15);
            q.addBindValue(0);
            q.exec();
        };
        // March 2026: 5,000 appointments over its 31 days, 08:00 to 18:00.
        for (int i = 0; i < MonthAppointments; ++i)
            add(QStringLiteral("m%1").arg(i), "MONTH",
                QDateTime(QDate(2026, 3, 1 + i % 31), QTime(8, 0).addSecs((i * 7 % 600) * 60)), 30, false);
        // 1,000 with reminders on 2 March, half of them due at 12:00.
        for (int i = 0; i < TickAppointments; ++i)
            add(QStringLiteral("t%1").arg(i), "TICK", QDateTime(QDate(2026, 3, 2), QTime(11, 0).addSecs(i * 7)), 60, true);
        // The month rows fall on day 1 + i % 31 at 08:00 plus (i * 7 % 600) minutes, so i = 31
        // gives 1 March at 11:37. The tick rows start every 7 seconds, from 11:00:00 for i = 0 to
        // 12:56:33 for i = 999.
        db.exec(QStringLiteral("COMMIT"));
    }
    // Puts back the earlier prompt. Since root() holds a static Root, this runs at program exit.
    ~Root() { Prompt::install(previous); }
};

Root& root()
{
    // Built on the first call only, so all benchmarks share one data root and the rows are
    // inserted once.
    static Root r;
    return r;
}

// A fresh PIM and month view are made each iteration, so the timing covers the database load as
// well as the paint. LoadRange takes the view's first and last day, which are read after showDate.
void BM_MonthOf5000LoadAndPaint(benchmark::State& state)
{
    root();
    app().setUserName(QStringLiteral("MONTH"));
    for (auto _ : state) {
        TdmdPIM pim;
        pim.CalendarShown();
        TDayGridView view(TDayGridView::Mode::Month, pim);
        view.setSchedule(QStringLiteral("MONTH"));
        view.resize(1100, 640);
        view.showDate(QDate(2026, 3, 2));
        pim.LoadRange(view.firstDay(), view.lastDay());
        const QPixmap shown = view.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        if (pim.appointments().size() != MonthAppointments)
            state.SkipWithError("appointments missing");
    }
}
BENCHMARK(BM_MonthOf5000LoadAndPaint)->Unit(benchmark::kMillisecond);

void BM_DayOf160Paint(benchmark::State& state)
{
    root();
    app().setUserName(QStringLiteral("MONTH"));
    // Loading happens once before the loop, so only painting the one-day column is timed.
    TdmdPIM pim;
    pim.CalendarShown();
    pim.LoadRange(QDate(2026, 3, 1), QDate(2026, 3, 31));
    TDayView view(pim);
    view.setSchedule(QStringLiteral("MONTH"));
    view.resize(1100, 640);
    view.setDays(QDate(2026, 3, 2), 1);
    for (auto _ : state) {
        const QPixmap shown = view.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}
BENCHMARK(BM_DayOf160Paint)->Unit(benchmark::kMillisecond);

void BM_ReminderTickOver1000(benchmark::State& state)
{
    root();
    app().setUserName(QStringLiteral("TICK"));
    TdmdPIM pim;
    pim.CalendarShown();
    pim.LoadDay(QDate(2026, 3, 2));
    // The time seen by the alarm clock is held at noon on 2 March, the day the tick rows were
    // placed on.
    ScopedClock noon(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    pim.alarmClock().tick(); // the due ones are listed once; later ticks find them listed
    for (auto _ : state)
        pim.alarmClock().tick();
    state.counters["due"] = double(pim.reminders().size());
    if (pim.appointments().size() != TickAppointments)
        state.SkipWithError("appointments missing");
}
BENCHMARK(BM_ReminderTickOver1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // An offscreen platform is chosen unless one is already set. It must be in place before
    // QApplication is built, so that widgets can be grabbed without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return raz::bench::runBenchmarks(argc, argv);
}
