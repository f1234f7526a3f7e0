/*
 * Records fatal signals for the next start. install stores the dump path in a fixed buffer,
 * preloads the unwinder and sets one handler, on an alternate stack, for the five fatal signals.
 * The handler writes the signal, time, pid and a backtrace to the dump file and to stderr using
 * raw write calls, then restores the default action and raises the signal again. takeReport later
 * parses that dump into an exception report, logs it and removes the dump.
 */
#include "app/crash_guard.h"

#include "app/clock.h"
#include "app/exception_report.h"
#include "app/zazavizavidivav.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace raz {

namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE};
// Filled once by install so the handler needs no allocation to find the path; a path too long for
// it makes install return without setting any handler.
char g_dumpPath[4096];
char g_altStack[64 * 1024];

void writeText(int fd, const char* text)
{
    ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

// Builds digits from the end of a stack buffer; e.g. -42 stores "2", "4", then "-". Negating
// through unsigned keeps the lowest long long value right.
void writeNumber(int fd, long long n)
{
    char buf[32];
    int i = sizeof buf;
    const bool negative = n < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    buf[--i] = '\0';
    do {
        buf[--i] = char('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (negative)
        buf[--i] = '-';
    writeText(fd, buf + i);
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    default: return "fatal signal";
    }
}

void onFatalSignal(int sig)
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    const int fd = ::open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The same text goes to the dump and to stderr; a dump that failed to open is skipped while
    // stderr still gets it.
    for (int out : {fd, int(STDERR_FILENO)}) {
        if (out < 0)
            continue;
        writeText(out, "signal ");
        writeNumber(out, sig);
        writeText(out, " ");
        writeText(out, signalName(sig));
        writeText(out, "\ntime ");
        writeNumber(out, static_cast<long long>(::time(nullptr)));
        writeText(out, "\npid ");
        writeNumber(out, ::getpid());
        writeText(out, "\nstack\n");
        ::backtrace_symbols_fd(frames, count, out);
    }
    if (fd >= 0)
        ::close(fd);
    // The default action ends the process (and leaves a core where allowed).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

QString CrashGuard::dumpPath(const QString& logsFolder)
{
    return QDir(logsFolder).filePath(DumpName);
}

void CrashGuard::install(const QString& logsFolder)
{
    QDir().mkpath(logsFolder);
    const QByteArray path = QFile::encodeName(dumpPath(logsFolder));
    if (path.size() >= int(sizeof g_dumpPath))
        return;
    std::memcpy(g_dumpPath, path.constData(), size_t(path.size()) + 1);
    // Load the unwinder now: the first backtrace() may allocate.
    void* warm[2];
    ::backtrace(warm, 2);

    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof g_altStack;
    ::sigaltstack(&alt, nullptr); // a stack overflow still gets a report
    struct sigaction sa{};
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND restores the default action on delivery, so a second fault inside the handler
    // ends the process instead of re-entering it.
    sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : FatalSignals)
        ::sigaction(sig, &sa, nullptr);
}

QString CrashGuard::takeReport(const QString& logsFolder)
{
    QFile dump(dumpPath(logsFolder));
    if (!dump.exists() || !dump.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped; "signal 11 SIGSEGV (segmentation fault)" yields "SIGSEGV
    // (segmentation fault)" from its third field on, and every line after "stack" becomes a frame.
    const QStringList lines = QString::fromUtf8(dump.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    dump.close();

    QString signal, stamp;
    QStringList stack;
    bool inStack = false;
    for (const QString& line : lines) {
        if (inStack)
            stack << line;
        else if (line.startsWith(QLatin1String("signal ")))
            signal = line.section(QLatin1Char(' '), 2);
        else if (line.startsWith(QLatin1String("time ")))
            stamp = line.mid(5);
        else if (line == QLatin1String("stack"))
            inStack = true;
    }
    // A dump without a time line falls back to the current moment.
    const QDateTime when = stamp.isEmpty() ? Clock::now() : QDateTime::fromSecsSinceEpoch(stamp.toLongLong());
    const QString message = TExceptionReport::messageText(
        QStringLiteral("The program ended unexpectedly on %1").arg(signal.isEmpty() ? QStringLiteral("a fatal signal") : signal));

    TExceptionReport::Source source;
    source.exceptionClass = QStringLiteral("Fatal signal");
    source.stack = stack;
    const QString details = TExceptionReport::details(source, when);
    const QString verbose = QDir(logsFolder).filePath(QStringLiteral("Verbose_error.log"));
    TExceptionReport::appendTo(verbose, message, details, Clock::now());
    // The error log entry needs the application object; the dump is removed either way, so a
    // report is taken only once.
    if (ZAZAVizavidivav::exists())
        app().LogError(message + QStringLiteral(" The report is in ") + verbose, QStringLiteral("CrashGuard"));
    dump.remove();
    return message;
}

} // namespace raz
