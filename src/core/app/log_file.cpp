/*
 * Keeps a text log with the newest entry first: each Write reads the whole file, puts the new line
 * on top and writes everything back through a QSaveFile. The path comes from the log's file name
 * and a root folder shared by every log. A busy flag keeps writes from overlapping when event
 * processing during one write lets another start.
 */
#include "app/log_file.h"

#include "app/clock.h"
#include "app/date_format.h"
#include "app/raz_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace raz {

QString TLogFile::markerText(int marker)
{
    // Markers 0 to 2 give a letter; 3, 4 and any other value give a blank, so the column is always
    // one character wide.
    static const char* const texts[] = {"A", "E", "I", " ", " "};
    return marker >= 0 && marker < 5 ? QString::fromLatin1(texts[marker]) : QStringLiteral(" ");
}

TLogFile::TLogFile(QString caption, QString fileName) : m_caption(std::move(caption)), m_fileName(std::move(fileName)) {}

void TLogFile::setLogFileRoot(const QString& root)
{
    m_root = root;
    if (!m_root.isEmpty() && !m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
}

void TLogFile::setAppVersion(const QString& version)
{
    // Versions of eight characters or more keep their first seven; shorter ones stay whole.
    m_appVersion = version.size() >= 8 ? version.left(7) : version;
}

QString TLogFile::FilePath() const
{
    if (m_fileName.isEmpty())
        throw SilentAbort(QStringLiteral("No LogFileName"));
    // A name containing "/" is used as a path of its own; only a name without a suffix gets
    // ".LOG", so "x.txt" stays as it is.
    QString path = m_fileName.contains(QLatin1Char('/')) ? m_fileName : m_root + m_fileName;
    if (QFileInfo(m_fileName).suffix().isEmpty())
        path += QStringLiteral(".LOG");
    return path;
}

void TLogFile::Write(const QString& text, int marker, bool withTimeStamp)
{
    // Waits up to 100 rounds of event processing for another write to finish, then gives up with
    // an error instead of blocking.
    for (int round = 0; m_busy && round < 100; ++round)
        QCoreApplication::processEvents();
    if (m_busy)
        throw RazError(QStringLiteral("Unable to free Log."));

    const QString path = FilePath();
    m_busy = true;
    // Clears the busy flag on every exit from Write, a throw included.
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{m_busy};

    // Entries without a stamp are indented by three tabs instead.
    const QString prefix = withTimeStamp ? formatDateTime(Clock::now()) + QStringLiteral("  ") : QStringLiteral("\t\t\t");
    QStringList all = lines();
    all.prepend(prefix + markerText(marker) + QLatin1Char(' ') + m_appVersion + QLatin1Char(' ') + text);

    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written to a new file and renamed, so a failure leaves the old log whole.
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        QByteArray out;
        for (const QString& line : all)
            out += line.toUtf8() + "\r\n";
        f.write(out);
        if (f.commit())
            return;
    }
    throw RazError(QStringLiteral("Unable to write the log %1: %2").arg(path, f.errorString()));
}

void TLogFile::Clear()
{
    QFile::remove(FilePath());
}

QStringList TLogFile::lines() const
{
    QFile f(FilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // A missing file reads as no lines; the CR of each CR LF is stripped so lines come back
    // without it.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QString& line : out)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return out;
}

} // namespace raz
