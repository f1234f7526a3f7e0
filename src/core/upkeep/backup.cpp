/*
 * Writes one backup archive. RunBackup asks the hooks to close other windows and the datasets,
 * shows the progress window, makes the target folder and calls write. It then reports any RazError
 * through the prompt, and reopens the datasets only after success. write gathers the files from
 * BackupLayout, drops those matched by DoNotBackup.txt, and copies or snapshots each one into a
 * temporary staging folder. It adds them and a manifest to a ZIP built as "<path>.tmp", which is
 * then renamed onto the target. The progress meter spends 0 to 20 on preparing and 20 to 100 on
 * compressing.
 */
#include "upkeep/backup.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "upkeep/backup_progress.h"
#include "upkeep/sqlite_file.h"
#include "upkeep/zip_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace raz {

namespace {

// Used when the constructor gets no progress object, so m_progress is never null and its calls
// need no check.
NullBackupProgress g_nullProgress;

QString companyName()
{
    TCompany& c = company();
    // Empty when the company's Id is not positive.
    return c.Id() > 0 ? c.NameById(c.Id()) : QString();
}

} // namespace

TBackup::TBackup(BackupProgress* progress, Hooks hooks) : m_progress(progress ? progress : &g_nullProgress), m_hooks(std::move(hooks))
{
}

void TBackup::log(const QString& text)
{
    if (m_logging)
        app().WriteLog(0, TLogFile::MarkerI, true, QString(), text);
}

bool TBackup::RunBackup(const QString& path)
{
    // A refusing closeOtherWindows hook stops the run before anything is touched. A hook that is
    // not set is skipped.
    if (m_hooks.closeOtherWindows && !m_hooks.closeOtherWindows())
        return false;
    if (m_hooks.closeDatasets)
        m_hooks.closeDatasets();
    m_progress->showFor(BackupProgress::BackupCaption, companyName());
    log(QStringLiteral("Backup started"));
    bool ok = false;
    try {
        const QString folder = QFileInfo(path).absolutePath();
        // When the folder cannot be made, write is not called and false is returned, and the log
        // gets no completion line.
        if (ZAZAVizavidivav::createFolder(folder)) {
            write(path);
            log(QStringLiteral("Backup Completed Successfully to %1").arg(QDir::toNativeSeparators(path)));
            ok = true;
        }
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
    m_progress->hideWindow();
    if (ok && m_hooks.reopenDatasets)
        m_hooks.reopenDatasets();
    return ok;
}

void TBackup::write(const QString& path)
{
    ZAZAVizavidivav& a = app();
    // An empty folder list falls back to the active company's folder. With neither, only the
    // common DATA folder is archived.
    QStringList companies = m_companies;
    if (companies.isEmpty() && !company().CompanyPath().isEmpty())
        companies << company().CompanyPath();
    const QStringList masks = BackupLayout::readMasks(a.DataRoot() + QStringLiteral("DoNotBackup.txt"));
    QList<BackupLayout::File> files;
    for (const BackupLayout::File& f : BackupLayout::collect(a.DataRoot(), companies))
        if (!BackupLayout::matches(masks, f.entry))
            files << f;

    // Snapshots and copies go to a staging folder first: the archive is then
    // built from files that no longer change.
    ZAZAVizavidivav::createFolder(a.TempPath());
    QTemporaryDir staging(a.TempPath() + QStringLiteral("backup-XXXXXX"));
    if (!staging.isValid())
        throw RazError(QStringLiteral("Unable to create directory ") + a.TempPath());
    const QString tmp = path + QStringLiteral(".tmp");
    // A .tmp left from an earlier failed run is removed before the writer opens that path.
    QFile::remove(tmp);
    QStringList manifest{BackupLayout::ManifestHeader,
                         QStringLiteral("created=") + Clock::now().toString(Qt::ISODate),
                         QStringLiteral("version=") + QStringLiteral(RAZ_VERSION)};
    m_written.clear();
    {
        // The writer lives in its own block, so it goes out of scope before the rename below.
        ZipWriter zip(tmp);
        int n = 0;
        for (const BackupLayout::File& f : files) {
            ++n;
            m_progress->setPanels(QStringLiteral("Preparing"), f.entry, QString());
            m_progress->setFile(f.entry, 0);
            // Staged files are named by the running counter (1, 2, ...), so two entries with the
            // same file name in different folders do not collide.
            const QString staged = staging.filePath(QString::number(n));
            if (f.database) {
                SqliteFile source(f.source, SqliteFile::Mode::ReadWrite);
                source.snapshotTo(staged);
                // A masked table ("Regt.db") is left out of the snapshot.
                if (!masks.isEmpty()) {
                    // Masked tables are dropped from the staged snapshot only; the source database
                    // is not touched by this step.
                    SqliteFile snap(staged, SqliteFile::Mode::ReadWrite);
                    for (const QString& table : snap.tables())
                        if (BackupLayout::matches(masks, table + QStringLiteral(".db")))
                            snap.exec(QStringLiteral("DROP TABLE \"%1\"").arg(QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
                }
            } else if (!QFile::copy(f.source, staged)) {
                throw RazError(QStringLiteral("%1 could not be read").arg(f.source));
            }
            m_progress->setFile(f.entry, 100);
            zip.addFile(f.entry, staged, m_level);
            // Each manifest line is tab-separated: the entry, the staged size in bytes, and "db"
            // or "file".
            manifest << QStringLiteral("entry\t%1\t%2\t%3")
                            .arg(f.entry)
                            .arg(QFileInfo(staged).size())
                            .arg(f.database ? QStringLiteral("db") : QStringLiteral("file"));
            // The first 20 percent is shared out by file count, so file 3 of 8 shows 3*20/8 = 7.
            // qMax keeps the divisor at least 1.
            m_progress->setTotal(int(n * 20 / qMax(1, files.size())));
        }
        zip.addData(BackupLayout::ManifestName, (manifest.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        m_progress->setPanels(QStringLiteral("Compressing"), QFileInfo(path).fileName(), QString());
        // The commit reports its progress as a fraction; 0.5 shows 20 + 40 = 60.
        zip.commit([this](double done) { m_progress->setTotal(20 + int(done * 80)); });
    }
    // The finished archive replaces the earlier one in one step.
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        // After a failed rename the .tmp is removed and the target path keeps whatever it held
        // before.
        QFile::remove(tmp);
        throw RazError(QStringLiteral("%1 could not be renamed to %2").arg(tmp, path));
    }
    m_progress->setTotal(100);
    // m_written and the per-file log lines are filled only once the archive is in place, so after
    // a failed run entries() stays empty.
    for (const BackupLayout::File& f : files) {
        m_written << f.entry;
        log(f.entry + QStringLiteral(" was compressed."));
    }
}

} // namespace raz
