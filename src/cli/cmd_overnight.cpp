/*
 * Implements the overnight command. With a transmission session open, it runs the daily
 * maintenance TOvernightRun over the station's companies and reports through a view that writes
 * progress to the command's output. Unless --force is given, nothing runs while the clock has not
 * yet passed the app's next daily processing time.
 */
#include "app/clock.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "cli/cli_transmission.h"
#include "upkeep/overnight_hooks.h"
#include "upkeep/overnight_run.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage = "--cmf C --user U [--force]   (--force: now, whatever the schedule)";

// Prints each company's task marks as the run sets them.
class CliOvernightView : public raz::OvernightView {
public:
    explicit CliOvernightView(QTextStream& out) : m_out(out) {}
    void setCompanies(const QStringList& names) override { m_names = names; }
    void setCompany(const QString&) override {}
    void setTask(int task, int company, Mark mark) override
    {
        // Only finished marks are printed, and every other mark passes silently. Company and task
        // indexes go through QStringList::value, so an index outside either list prints an empty
        // name instead of failing.
        if (mark == Mark::Done || mark == Mark::Failed)
            m_out << m_names.value(company) << '\t' << raz::TOvernightRun::Tasks.value(task) << '\t'
                  << (mark == Mark::Done ? "done" : "failed") << '\n';
    }
    void setStatus(const QString& text) override { m_out << text << '\n'; }
    void finished(bool, bool) override {}

private:
    QTextStream& m_out;
    QStringList m_names;
};

// raz-cli overnight: the daily maintenance of every company of the station,
// signed on as --user of --cmf; without --force only when it is due.
int runOvernight(Invocation& inv)
{
    const bool force = inv.flag(QStringLiteral("force"));
    raz::cli::TransmissionSession session(inv);
    raz::ZAZAVizavidivav& a = raz::app();
    // The comparison is <=, so without --force a run happens only strictly after the scheduled
    // time.
    if (!force && raz::Clock::now() <= a.NextDailyProcessingTime()) {
        inv.out << "Not due before " << a.NextDailyProcessingTime().toString(Qt::ISODate) << '\n';
        return 0;
    }
    CliOvernightView view(inv.out);
    raz::TOvernightRun run(&session.host().link(), &view, raz::standardOvernightHooks(&session.host().link()));
    // On failure the message goes through the current Prompt rather than the error stream, and the
    // exit code is 1.
    if (!run.Start()) {
        raz::Prompt::current().error(raz::TOvernightRun::Failure);
        return 1;
    }
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("overnight"), QString::fromLatin1(kUsage), &runOvernight,
                                                     raz::cli::Needs::Fonts);

} // namespace
