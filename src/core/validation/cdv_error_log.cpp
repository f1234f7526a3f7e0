/*
 * Keeps one error log per run as a process-wide singleton. filePath picks a file name the first
 * time it is needed and caches it. write adds each entry to an in-memory list and then writes the
 * whole list out, newest first. setFolder and restart clear the cached name and the entries, so
 * the next write chooses a fresh file.
 */
#include "validation/cdv_error_log.h"

#include "app/clock.h"
#include "app/zazavizavidivav.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace raz {

TCDVErrorLog& TCDVErrorLog::instance()
{
    static TCDVErrorLog log;
    return log;
}

void TCDVErrorLog::setFolder(const QString& folder)
{
    m_folder = folder;
    restart();
}

void TCDVErrorLog::restart()
{
    m_file.clear();
    m_lines.clear();
}

QString TCDVErrorLog::filePath()
{
    if (!m_file.isEmpty())
        return m_file;
    QString folder = m_folder;
    if (folder.isEmpty())
        folder = ZAZAVizavidivav::exists() ? app().LogsPath() : QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The folder is created before the free-name search, so the existence checks look inside a
    // real folder.
    QDir().mkpath(folder);
    const QString stem = folder + QStringLiteral("MOXLOG") + Clock::today().toString(QStringLiteral("yyyyMMdd"));
    // Tries the suffixes 000 to 999: 1000 gives "1000", whose last three characters are "000", and
    // 1001 gives "001". The first name with no existing file is kept.
    for (int counter = 1000; counter < 2000; ++counter) {
        m_file = stem + QString::number(counter).right(3) + QStringLiteral(".log");
        if (!QFile::exists(m_file))
            break;
    }
    return m_file;
}

void TCDVErrorLog::write(const QString& label, const QString& error)
{
    try {
        const QString path = filePath();
        const QString entry = QStringLiteral("CDV: %1: %2").arg(label, QString(error).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        if (m_lines.isEmpty()) {
            m_lines << entry
                    << QStringLiteral("LogStarted: ") + Clock::now().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        } else {
            m_lines.prepend(entry);
        }
        // The whole list is rewritten each time. QSaveFile writes to a temporary file and replaces
        // the log only on commit, so a failed write leaves the previous content. m_lines keeps the
        // new entry even then.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write((m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
            file.commit();
        }
    } catch (...) {
        // The log is the last resort for errors; it has nowhere to report its own.
    }
}

} // namespace raz
