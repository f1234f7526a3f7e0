/*
 * Builds the text of an error report and appends it to a log file. details() assembles fixed
 * sections in order, taking the stack and controls from the caller's Source and the system,
 * processor and module lines from helpers that read /proc and QSysInfo. appendTo() frames that
 * text with a dated banner and writes it with CR LF line ends. captureStack() fills a stack list
 * from glibc's backtrace, demangling each frame. The /proc helpers return empty or partial text
 * when a file cannot be read.
 */
#include "app/exception_report.h"

#include "app/date_format.h"
#include "app/raz_error.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextStream>

#include <cxxabi.h>
#include <execinfo.h>
#include <cstdlib>

namespace raz {

namespace {

// Only trailing whitespace goes; the leading indentation of stack or module lines stays.
QString rightTrimmed(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

QString demangleFrame(const char* symbol)
{
    // glibc writes "file(mangled+0x12) [0xaddr]".
    const QString text = QString::fromLocal8Bit(symbol);
    // The mangled name lies between '(' and '+'; without both, or with nothing between them as in
    // "(+0x12)", the line is returned as it stands.
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype plus = text.indexOf(QLatin1Char('+'), open);
    if (open < 0 || plus < 0 || plus == open + 1)
        return text;
    const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLatin1();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    // A nonzero status covers names that are not C++ mangled, such as plain C symbols, which stay
    // as written. Example: "_ZN3raz1fEv" becomes "raz::f()".
    if (status != 0 || !name)
        return text;
    QString out = text.left(open + 1) + QString::fromLocal8Bit(name) + text.mid(plus);
    // __cxa_demangle allocates its result with malloc, so it is freed here after being copied into
    // the QString.
    std::free(name);
    return out;
}

QMap<QString, QString> cpuInfo()
{
    QMap<QString, QString> info;
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return info;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        // /proc/cpuinfo separates processors by a blank line, so reading stops after the first
        // block; keys such as "model name" are trimmed of their tab padding.
        if (raw.trimmed().isEmpty())
            break; // the first processor is enough
        const qsizetype colon = raw.indexOf(':');
        if (colon > 0)
            info.insert(QString::fromLatin1(raw.left(colon).trimmed()), QString::fromLatin1(raw.mid(colon + 1).trimmed()));
    }
    return info;
}

} // namespace

QString TExceptionReport::messageText(const QString& message)
{
    if (message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

QString TExceptionReport::details(const Source& s, const QDateTime& generated)
{
    QStringList lines;
    lines << QStringLiteral("Exception class: %1").arg(s.exceptionClass);
    // The address is padded to two hex digits per pointer byte: 0x1a2b on a 64-bit build prints as
    // 0000000000001A2B.
    if (s.threadName.isEmpty())
        lines << QStringLiteral("Exception address: %1")
                     .arg(QString::number(quintptr(s.address), 16).toUpper().rightJustified(int(sizeof(void*) * 2), QLatin1Char('0')));
    else
        lines << QStringLiteral("Thread: %1").arg(s.threadName);
    lines << Separator;
    lines << QStringLiteral("Stack list, generated %1").arg(formatDateTime(generated));
    lines << s.stack;
    lines << Separator;
    lines << systemLine() << Separator;
    lines << processorLine() << Separator;
    lines << QStringLiteral("Display  : %1x%2 pixels, %3 bpp").arg(s.displayWidth).arg(s.displayHeight).arg(s.displayDepth);
    lines << Separator;
    lines << QStringLiteral("List of loaded modules:") << loadedModules() << Separator;
    lines << QStringLiteral("Active Controls hierarchy:") << s.activeControls << Separator;
    return lines.join(QLatin1Char('\n'));
}

void TExceptionReport::appendTo(const QString& filePath, const QString& message, const QString& details,
                                const QDateTime& when)
{
    QFile f(filePath);
    // The size is read before opening, because opening in append mode creates an absent file; a
    // missing or empty file gets no leading blank line.
    const bool hasContent = QFileInfo(filePath).size() > 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw RazError(QStringLiteral("Unable to write ") + filePath);
    QStringList lines;
    if (hasContent)
        lines << QString();
    const QString rule(100, QLatin1Char('='));
    // Two characters of frame on each side plus the stamp padded or cut to 96 make the banner
    // exactly as wide as the 100-character rule.
    lines << rule << QStringLiteral("= ") + formatDateTime(when).leftJustified(96, QLatin1Char(' '), true) + QStringLiteral(" =")
          << rule;
    // Splitting message and details lets each of their lines be right-trimmed and given its own CR
    // LF.
    lines << message.split(QLatin1Char('\n'));
    lines << details.split(QLatin1Char('\n'));
    QByteArray out;
    for (const QString& line : lines)
        out += rightTrimmed(line).toUtf8() + "\r\n";
    f.write(out);
}

QStringList TExceptionReport::captureStack(int skipFrames)
{
    void* frames[64];
    // At most 64 frames; the default skipFrames of 1 drops captureStack's own frame. When
    // backtrace_symbols returns null, each frame is written as its bare hex address.
    const int count = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, count);
    QStringList out;
    for (int i = skipFrames; i < count; ++i)
        out << (symbols ? demangleFrame(symbols[i])
                        : QStringLiteral("[%1]").arg(quintptr(frames[i]), 0, 16));
    std::free(symbols);
    return out;
}

QString TExceptionReport::systemLine()
{
    // Example: kernel "6.5.0-14-generic" splits into 6, 5, 0, 14, generic, giving Version 6.5 and
    // Build 0. The Build part is printed in hex, so 10 shows as "a"; a missing or non-numeric part
    // reads as 0.
    const QStringList v = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
    auto part = [&v](int i) { return i < v.size() ? v.at(i).toInt() : 0; };
    return QStringLiteral("System   : %1 %2, Version: %3.%4, Build: %5, \"%6\"")
        .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture())
        .arg(part(0))
        .arg(part(1))
        .arg(QString::number(part(2), 16), QSysInfo::kernelVersion());
}

QString TExceptionReport::processorLine()
{
    const auto info = cpuInfo();
    const QStringList flags = info.value(QStringLiteral("flags")).split(QLatin1Char(' '));
    const bool hasMmx = flags.contains(QStringLiteral("mmx"));
    const QString mmx = hasMmx ? QStringLiteral("MMX") : QString();
    // The comma goes before SSE2 only when MMX is printed, so the tail reads "MMX, SSE2", "MMX",
    // "SSE2" or nothing. The vendor falls back to the CPU architecture, and MHz is truncated,
    // 3400.9 giving 3400.
    const QString sse = flags.contains(QStringLiteral("sse2")) ? QString::fromLatin1(hasMmx ? ", SSE2" : "SSE2") : QString();
    return QStringLiteral("Processor: %1, %2, %3 MHz %4%5")
        .arg(info.value(QStringLiteral("vendor_id"), QSysInfo::currentCpuArchitecture()),
             info.value(QStringLiteral("model name")))
        .arg(int(info.value(QStringLiteral("cpu MHz")).toDouble()))
        .arg(mmx, sse);
}

QStringList TExceptionReport::loadedModules()
{
    QStringList out;
    QFile f(QStringLiteral("/proc/self/maps"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QStringList seen;
    static const QRegularExpression version(QStringLiteral("\\.so\\.([0-9.]+)$"));
    for (const QByteArray& raw : f.readAll().split('\n')) {
        // "start-end perms offset dev inode path"
        const QList<QByteArray> cols = raw.simplified().split(' ');
        // Anonymous mappings and pseudo paths such as "[heap]" lack a leading "/" in the sixth
        // column and are skipped. A library mapped in several segments is listed once, with the
        // start address of its first mapping.
        if (cols.size() < 6 || !cols.at(5).startsWith('/'))
            continue;
        const QString path = QString::fromLocal8Bit(cols.at(5));
        if (seen.contains(path))
            continue;
        seen << path;
        const quint64 base = cols.at(0).split('-').value(0).toULongLong(nullptr, 16);
        const auto m = version.match(path);
        // The base is at least eight hex digits, zero padded; a trailing ".so.1.2" in the path
        // adds " 1.2" after the path.
        out << QStringLiteral("[%1] %2%3")
                   .arg(base, 8, 16, QLatin1Char('0'))
                   .arg(path, m.hasMatch() ? QLatin1Char(' ') + m.captured(1) : QString());
    }
    return out;
}

} // namespace raz
