// Launch of the desktop client to the login dialog on screen, with 20 companies:
// the real program, started as a person starts it (offscreen), reporting the
// moment the login dialog shows (--startup-probe) and then ending.
#include "bench_main.h"
#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Joins the compile-time RAZ_BIN_DIR with a program name, so bin("raz-cli") gives RAZ_BIN_DIR
// "/raz-cli".
QString bin(const char* name)
{
    return QStringLiteral(RAZ_BIN_DIR "/") + QString::fromLatin1(name);
}

QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the GUI client start without a display, as in the header's
    // "started as a person starts it (offscreen)".
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Waits at most 120000 ms, two minutes, and the result of the wait is not checked, so a
    // process that hangs or fails still returns whatever standard output was read, which may be
    // empty.
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

// A data root with 20 companies whose first-run wizard has been seen.
const QString& dataRoot()
{
    // The directory and flag are function statics, so the companies are built on the first call
    // only and every later benchmark iteration reuses them until the program exits.
    static QTemporaryDir dir;
    static bool ready = false;
    if (!ready) {
        run(bin("raz-cli"), {QStringLiteral("init"), QStringLiteral("--data-root"), dir.path()});
        // CMF and dealer codes are zero-padded to three digits, so i = 7 gives CMF007 and D007,
        // and the 20 names run from Company 1 to Company 20.
        for (int i = 1; i <= 20; ++i)
            run(bin("raz-cli"), {QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--data-root"), dir.path(),
                                 QStringLiteral("--name"), QStringLiteral("Company %1").arg(i), QStringLiteral("--cmf"),
                                 QStringLiteral("CMF%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("--dealer"),
                                 QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'))});
        // Storing the product ident as the welcome version marks the first-run wizard as seen;
        // reset() then drops the in-process application object before any launch of the client.
        auto& app = raz::ZAZAVizavidivav::create({dir.path(), bin("raz")});
        app.setWelcomeVersion(app.ProductIdent());
        raz::ZAZAVizavidivav::reset();
        ready = true;
    }
    static const QString path = dir.path();
    return path;
}

void BM_LaunchToLoginDialog(benchmark::State& state)
{
    // Taken once before the loop, so the 21 raz-cli runs are outside every timed iteration.
    const QString root = dataRoot();
    for (auto _ : state) {
        const QByteArray out = run(bin("raz"), {QStringLiteral("--data-root"), root, QStringLiteral("--startup-probe")});
        // The client prints the marker followed by its own startup time in milliseconds; no marker
        // means the launch is reported as an error and the benchmark stops.
        const qsizetype at = out.indexOf("login-dialog-shown ");
        if (at < 0) {
            state.SkipWithError("the login dialog did not show");
            return;
        }
        // 19 is the length of "login-dialog-shown " with its trailing space; for output
        // "login-dialog-shown 812.5\n" mid gives "812.5\n", trimmed to 812.5, and SetIterationTime
        // receives 0.8125 seconds.
        const double ms = out.mid(at + 19).trimmed().toDouble();
        state.SetIterationTime(ms / 1000.0);
    }
}
// UseManualTime makes the reported time the client's own measurement rather than the wall time of
// the QProcess run, over exactly five launches.
BENCHMARK(BM_LaunchToLoginDialog)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return raz::bench::runBenchmarks(argc, argv);
}
