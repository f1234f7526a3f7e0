/*
 * Starts the desktop client. --help and --version are answered before any Qt object exists.
 * Otherwise it builds the application, makes the message-box prompt and the progress dialog
 * current, and creates the application object over the data root, then applies the look and the
 * crash guard. A single-instance guard ends a second start quietly. A crash report left by the
 * last run is then offered, and the optional startup probe and splash come up before the core
 * starts and the desktop session runs the event loop. A RazError during that start shows an error
 * box and exits with 1.
 */
#include "app/company_directory.h"
#include "app/core_startup.h"
#include "app/crash_guard.h"
#include "app/progress.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/single_instance_guard.h"
#include "app/zazavizavidivav.h"
#include "gui/app/about_dialog.h"
#include "gui/app/desktop_session.h"
#include "gui/app/frm_parent.h"
#include "gui/app/log_view_dialog.h"
#include "gui/app/look.h"
#include "gui/app/message_box_prompt.h"
#include "gui/app/progress_dialog_progress.h"
#include "gui/app/raz_application.h"
#include "gui/app/startup_probe.h"
#include "gui/app/welcome_setup.h"

#include <cstdio>
#include <memory>

namespace {

// The options main reads from Qt's argument list; an argument it does not recognise is ignored.
struct CommandLine {
    QString dataRoot;
    bool autoStart = false; // started with the desktop session
    bool probe = false;     // report when the login dialog shows, then cancel it
};

CommandLine parse(const QStringList& args)
{
    CommandLine c;
    // AUTO counts only as the very first argument, in any case: "raz auto" sets it, "raz
    // --data-root X AUTO" does not.
    c.autoStart = args.size() > 1 && args.at(1).compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0;
    // A later --data-root overrides an earlier one, and a trailing "--data-root" with no value
    // after it is skipped.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data-root") && i + 1 < args.size())
            c.dataRoot = args[++i];
        else if (args[i].startsWith(QLatin1String("--data-root=")))
            c.dataRoot = args[i].mid(12);
        else if (args[i] == QLatin1String("--startup-probe"))
            c.probe = true;
    }
    return c;
}

// When the last run ended on a fatal signal: its report goes to the enhanced
// error log, and the clerk may read it now.
void offerCrashReport()
{
    // takeReport gives an empty text when the last run left no report, and then nothing is asked.
    QString message;
    try {
        message = raz::CrashGuard::takeReport(raz::app().LogsPath());
    } catch (const raz::RazError& e) {
        // A report that cannot be read is shown as an error and no viewer is offered.
        raz::Prompt::current().error(e.text());
        return;
    }
    if (message.isEmpty())
        return;
    if (raz::Prompt::current().confirm(message + QStringLiteral("\n\nA report was written to the error log. Do you want to see it now?"))) {
        // The viewer opens only when the clerk answers yes.
        raz::TLogViewDialog viewer(4);
        viewer.Execute();
    }
}

} // namespace

// --help and --version answer on standard output without a display.
int answerInfoOption(int argc, char** argv)
{
    // Scans every argument, and the first --version, --help or -h found decides the answer; this
    // runs before the Qt application exists, so no display is needed.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--version") {
            std::printf("raz %s\n", RAZ_VERSION);
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::printf("Usage: raz [AUTO] [--data-root DIR]\n"
                        "The RAZ desktop client for electronic vehicle registration.\n\n"
                        "Options:\n"
                        "  AUTO              started with the desktop session (no splash unless \"Load with Windows\" is on)\n"
                        "  --data-root DIR   the data root (default: $RAZ_DATA_ROOT, else $XDG_DATA_HOME/raz)\n"
                        "  --startup-probe   report when the login dialog shows, then end\n"
                        "  --help            show this help\n"
                        "  --version         show the version\n\n"
                        "Environment:\n"
                        "  RAZ_DATA_ROOT     the data root when --data-root is not given\n"
                        "  RAZ_VPIC_DB       the vPIC database of the local VIN decoder\n");
            return 0;
        }
    }
    // -1 means no info option was found; main returns only for values of 0 or more.
    return -1;
}

int main(int argc, char** argv)
{
    if (const int rc = answerInfoOption(argc, argv); rc >= 0)
        return rc;
    raz::StartupProbe::markLaunch();
    raz::RazApplication qapp(argc, argv);
    // Parsed from the application's argument list, after the Qt application has been built.
    const CommandLine cmd = parse(qapp.arguments());

    // The prompt and the progress dialog live on main's stack for the whole run; the scope object
    // undoes the prompt when main returns.
    raz::MessageBoxPrompt prompt;
    raz::ScopedPrompt promptScope(&prompt);
    raz::ProgressDialogProgress progress;
    raz::Progress::install(&progress);

    // The GUI passes an empty second field, where the command-line tool passes its own executable
    // path.
    raz::ZAZAVizavidivav::create({cmd.dataRoot, QString()});
    raz::applyLook();
    // Installed after the application object exists, because it needs that object's logs path.
    raz::CrashGuard::install(raz::app().LogsPath());

    // One client per user and data root: a later start brings this one forward.
    raz::SingleInstanceGuard guard(raz::app().title(), raz::app().DataRoot());
    // A refused start exits with 0; the running client is raised through the raiseRequested
    // connection made below.
    if (!guard.acquire())
        return 0;

    offerCrashReport();

    std::unique_ptr<raz::StartupProbe> probe;
    // Kept until main returns, so it watches the whole start.
    if (cmd.probe)
        probe = std::make_unique<raz::StartupProbe>();

    std::unique_ptr<raz::TAboutDialog> splash;
    // The splash shows on every manual start, and on an AUTO start only when LoadWithWindows is
    // on.
    if (!cmd.autoStart || raz::app().LoadWithWindows()) {
        splash = std::make_unique<raz::TAboutDialog>(raz::TAboutDialog::Mode::Splash);
        splash->show();
        // Lets the splash paint before the core start-up blocks the event loop.
        qapp.processEvents();
    }

    int rc = 0;
    try {
        // The data modules in their order; the main window last.
        raz::startCore();
        raz::TCompanyDirectory companies;
        raz::TDesktopSession session(companies);
        raz::installWelcome(session);
        QObject::connect(&guard, &raz::SingleInstanceGuard::raiseRequested, &session.window(),
                         &raz::TfrmParent::bringToFront);
        if (splash)
            splash->closeWhenShown(&session.window());
        splash.reset();
        // When start fails the window is never shown and rc stays 0.
        if (session.start()) {
            session.window().showPlaced();
            rc = qapp.exec();
        }
    } catch (const raz::RazError& e) {
        raz::Prompt::current().error(e.text());
        rc = 1;
    }
    // Tear-down runs on both paths: the progress handler is cleared and then the application
    // object is reset.
    raz::Progress::install(nullptr);
    raz::ZAZAVizavidivav::reset();
    return rc;
}
