#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace raz {

// The detailed report of an unhandled error: what failed, where the program
// stood, on what system, with which libraries loaded and which controls had the
// focus. The desktop shows it in the error window and appends it to the
// enhanced error log ("Verbose_error.log").
class TExceptionReport {
public:
    static inline const QString Separator = QString(100, QLatin1Char('-'));

    struct Source {
        QString exceptionClass;
        QString threadName;        // empty: the main thread
        const void* address = nullptr;
        QStringList stack;         // frames, innermost first
        QStringList activeControls; // focused control outwards: class "name"
        int displayWidth = 0, displayHeight = 0, displayDepth = 0;
    };

    // Message with a final "." added when missing.
    static QString messageText(const QString& message);
    // The details: class, address or thread, and the sections, each followed by
    // a separator line.
    static QString details(const Source& source, const QDateTime& generated);

    // Appends one report to the file (a blank line first when it is not empty);
    // every line loses its trailing blanks and ends in CR LF.
    static void appendTo(const QString& filePath, const QString& message, const QString& details,
                         const QDateTime& when);

    // The stack of the calling thread from the platform's unwinder, demangled.
    static QStringList captureStack(int skipFrames = 1);
    static QString systemLine();
    static QString processorLine();
    // "[%.8x] name version" for every library mapped into the process.
    static QStringList loadedModules();
};

} // namespace raz
