#pragma once

#include <QString>

namespace raz {

// Fatal signals (segmentation fault, bus error, abort, illegal instruction,
// arithmetic fault) end the program; before they do, the guard writes what it
// can into the logs folder: the signal and a raw backtrace in "Crash.dump"
// (only async-signal-safe calls: open, write, backtrace_symbols_fd). At the next
// start `takeReport` turns that dump into an enhanced exception report appended
// to "Verbose_error.log" and an entry of the error log, so the clerk can be
// offered it.
class CrashGuard {
public:
    static inline const QString DumpName = QStringLiteral("Crash.dump");

    // Installs the handlers; the dump goes into logsFolder (created when missing).
    static void install(const QString& logsFolder);
    // After a crash of an earlier run: appends the report to the enhanced error
    // log, writes the error log entry, removes the dump and returns the report's
    // message ("" when the last run did not crash).
    static QString takeReport(const QString& logsFolder);
    // The dump's path for a logs folder.
    static QString dumpPath(const QString& logsFolder);
};

} // namespace raz
