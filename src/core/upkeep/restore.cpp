/*
 * Restores a backup archive in stages, and nothing live is written until every check has passed.
 * checkArchive validates the entry names, kinds and sizes and the manifest, and its Checked result
 * (the file indexes plus each entry's kind) drives every later step; refusal runs only that check.
 * RunRestore wraps restore with the hooks, the progress window and the prompt. restore extracts to
 * a staging folder, integrity-checks each staged database, aligns it with the data dictionary and
 * writes a pre-restore snapshot. It then copies tables through replaceTable inside one transaction
 * and replaces the other files one at a time. m_preRestore and m_restored are filled as the run
 * goes.
 */
#include "upkeep/restore.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/sql_transaction.h"
#include "upkeep/backup.h"
#include "upkeep/backup_layout.h"
#include "upkeep/backup_progress.h"
#include "upkeep/sqlite_file.h"
#include "upkeep/zip_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

namespace raz {

namespace {

// Used whenever the constructor gets a null progress, so no call on m_progress needs a null check;
// one object is shared by every instance.
NullBackupProgress g_nullProgress;

// Result of checkArchive. An empty problem means the archive may be restored and files and kinds
// are complete; when a problem is set, the other fields may be only partly filled.
struct Checked {
    QString problem;
    QList<int> files;                 // archive indexes to restore, manifest left out
    QHash<QString, QString> kinds;    // entry -> "db" or "file"
};

// why finishes the sentence, e.g. "a link" gives "...the entry "x" is a link.".
QString refused(const QString& path, const QString& entry, const QString& why)
{
    return QStringLiteral("The archive %1 cannot be restored: the entry \"%2\" is %3.").arg(QDir::toNativeSeparators(path), entry, why);
}

// Checks run in a fixed order and return at the first failure: the entry count; then, per entry,
// the layout rule, link, folder, encryption, duplicate and size; then the running total; then the
// manifest's presence, header, listing and kinds. The manifest is read only after every entry has
// passed the size limits.
Checked checkArchive(ZipReader& zip, const QString& path)
{
    Checked out;
    const auto& entries = zip.entries();
    if (entries.size() > BackupLayout::MaxEntries) {
        out.problem = QStringLiteral("The archive %1 cannot be restored: it holds more than %2 entries.")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(BackupLayout::MaxEntries);
        return out;
    }
    QSet<QString> seen;
    qint64 total = 0;
    int manifestIndex = -1;
    for (int i = 0; i < entries.size(); ++i) {
        const ZipReader::Entry& e = entries[i];
        QString why = BackupLayout::entryProblem(e.name);
        if (why.isEmpty() && e.isLink)
            why = QStringLiteral("a link");
        if (why.isEmpty() && e.isDirectory)
            why = QStringLiteral("a folder entry");
        if (why.isEmpty() && e.encrypted)
            why = QStringLiteral("encrypted");
        // Names are compared lower-cased, so "Data/x" and "DATA/X" count as duplicates.
        if (why.isEmpty() && seen.contains(e.name.toLower()))
            why = QStringLiteral("a duplicate");
        if (why.isEmpty() && (e.size < 0 || e.size > BackupLayout::MaxEntrySize))
            why = QStringLiteral("larger than a restore accepts");
        if (!why.isEmpty()) {
            out.problem = refused(path, e.name, why);
            return out;
        }
        seen.insert(e.name.toLower());
        // The total is tested after each entry, so an archive whose entries fit one by one but
        // exceed MaxTotalSize together is refused at the first entry that crosses the limit.
        total += e.size;
        if (total > BackupLayout::MaxTotalSize) {
            out.problem = QStringLiteral("The archive %1 cannot be restored: its files are larger than a restore accepts.")
                              .arg(QDir::toNativeSeparators(path));
            return out;
        }
        if (e.name == BackupLayout::ManifestName)
            manifestIndex = i;
        else
            out.files << i;
    }
    if (manifestIndex < 0) {
        out.problem = QStringLiteral("The archive %1 cannot be restored: it is not a backup of this program (no %2).")
                          .arg(QDir::toNativeSeparators(path), BackupLayout::ManifestName);
        return out;
    }
    // At most 16 << 20 bytes (16 MiB) of the manifest are read. Empty lines are dropped, so the
    // header must be the first non-empty line, and an empty manifest fails the header test.
    const QStringList lines = QString::fromUtf8(zip.read(manifestIndex, 16 << 20)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.value(0) != BackupLayout::ManifestHeader) {
        out.problem = QStringLiteral("The archive %1 cannot be restored: its manifest is not one this program wrote.")
                          .arg(QDir::toNativeSeparators(path));
        return out;
    }
    // Only lines with exactly four tab-separated fields starting with "entry" (entry, name, size,
    // kind) are taken and all others are ignored. A name listed twice keeps its last size and
    // kind.
    QHash<QString, qint64> listed;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() == 4 && parts[0] == QLatin1String("entry")) {
            listed.insert(parts[1], parts[2].toLongLong());
            out.kinds.insert(parts[1], parts[3]);
        }
    }
    // Every archive entry must be listed with the same size. Each match is removed from listed, so
    // whatever remains after the loop is listed but absent from the archive.
    for (int i : out.files) {
        const ZipReader::Entry& e = entries[i];
        if (!listed.contains(e.name) || listed.value(e.name) != e.size) {
            out.problem = refused(path, e.name, QStringLiteral("not the one the manifest lists"));
            return out;
        }
        // A database file only ever goes in through the table copy, never over the live file.
        const QString kind = out.kinds.value(e.name);
        const bool database = QFileInfo(e.name).fileName() == BackupLayout::DatabaseFile;
        // The kind must be db or file, and db exactly when the file name is the database file; a
        // database marked file, or any other file marked db, is refused.
        if ((kind != QLatin1String("db") && kind != QLatin1String("file")) || (kind == QLatin1String("db")) != database) {
            out.problem = refused(path, e.name, QStringLiteral("of an unknown kind"));
            return out;
        }
        listed.remove(e.name);
    }
    // Only the first leftover name is reported, and QHash order decides which one that is.
    if (!listed.isEmpty())
        out.problem = QStringLiteral("The archive %1 cannot be restored: the manifest lists %2, which it does not hold.")
                          .arg(QDir::toNativeSeparators(path), listed.keys().first());
    return out;
}

QString quoted(const QString& name)
{
    return TDatabase::quoteIdent(name);
}

// "CREATE TABLE x (...)" / "CREATE [UNIQUE] INDEX y ON x(...)" of one schema, for another.
QString inSchema(const QString& sql, const QString& schema)
{
    // Puts schema plus a dot right after the CREATE phrase, e.g. "CREATE UNIQUE INDEX ix ON t(a)"
    // becomes "CREATE UNIQUE INDEX live.ix ON t(a)"; a statement the pattern does not match, such
    // as CREATE TEMP TABLE, comes back unchanged.
    static const QRegularExpression re(QStringLiteral("^(CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX)\\s+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    const auto m = re.match(out);
    if (m.hasMatch())
        out.insert(m.capturedLength(1), schema + QLatin1Char('.'));
    return out;
}

// Replaces the rows of table in schema live with those in schema source. A table missing from live
// is first created from source's definition and indexes. Only columns both sides have (compared
// case-insensitively) are copied, so live columns the archive lacks take their defaults and
// archived columns the live table lacks are dropped.
void replaceTable(TDatabase& db, const QString& live, const QString& source, const QString& table)
{
    if (!db.tableExists(live, table)) {
        const QString sql = db.scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(source),
                                      {table})
                                .toString();
        db.exec(inSchema(sql, live));
        QSqlQuery q = db.exec(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL")
                                  .arg(source),
                              {table});
        QStringList indexes;
        while (q.next())
            indexes << q.value(0).toString();
        // The query is finished before the CREATE statements run, so its read of sqlite_master is
        // closed while the schema changes.
        q.finish();
        for (const QString& s : indexes)
            db.exec(inSchema(s, live));
    }
    QSet<QString> sourceColumns;
    for (const auto& c : db.columns(source, table))
        sourceColumns.insert(c.name.toLower());
    QStringList columns;
    for (const auto& c : db.columns(live, table))
        if (sourceColumns.contains(c.name.toLower()))
            columns << quoted(c.name);
    const QString list = columns.join(QStringLiteral(", "));
    // The table's own indexes are built once after the rows are in (faster
    // than keeping them up to date row by row); all of it inside the
    // caller's transaction.
    QList<QPair<QString, QString>> indexes; // name, statement
    {
        // Indexes SQLite makes for UNIQUE or PRIMARY KEY constraints have no sql; they stay in
        // place and are kept up to date row by row, and only statement-made indexes are dropped
        // and made again.
        QSqlQuery q = db.exec(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                             "AND sql IS NOT NULL")
                                  .arg(live),
                              {table});
        while (q.next())
            indexes.append({q.value(0).toString(), q.value(1).toString()});
    }
    for (const auto& index : std::as_const(indexes))
        db.exec(QStringLiteral("DROP INDEX %1.%2").arg(live, quoted(index.first)));
    db.exec(QStringLiteral("DELETE FROM %1.%2").arg(live, quoted(table)));
    // With no column in common, the live table is only emptied.
    if (!columns.isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1.%2(%3) SELECT %3 FROM %4.%2").arg(live, quoted(table), list, source));
    for (const auto& index : std::as_const(indexes))
        db.exec(inSchema(index.second, live));
}

} // namespace

// Hooks may have empty members; each one is called only when it is set.
TRestore::TRestore(BackupProgress* progress, Hooks hooks) : m_progress(progress ? progress : &g_nullProgress), m_hooks(std::move(hooks))
{
}

void TRestore::log(const QString& text)
{
    app().WriteLog(1, TLogFile::MarkerI, true, QString(), text);
}

// Opening the archive can throw, e.g. for a file that is not a readable zip; the error text is
// then returned as the refusal instead of propagating.
QString TRestore::refusal(const QString& path)
{
    try {
        ZipReader zip(path);
        return checkArchive(zip, path).problem;
    } catch (const RazError& e) {
        return e.text();
    }
}

// Returns false and changes nothing when the close-other-windows hook refuses. The progress window
// is hidden and the datasets are reopened after success and after a RazError alike; only RazError
// is caught here.
bool TRestore::RunRestore(const QString& path)
{
    if (m_hooks.closeOtherWindows && !m_hooks.closeOtherWindows())
        return false;
    if (m_hooks.closeDatasets)
        m_hooks.closeDatasets();
    TCompany& c = company();
    // The caption names the current company only when one is open (Id above zero).
    m_progress->showFor(BackupProgress::RestoreCaption, c.Id() > 0 ? c.NameById(c.Id()) : QString());
    log(QStringLiteral("Restore started"));
    bool ok = false;
    try {
        restore(path);
        log(QStringLiteral("Restore Completed Successfully from %1").arg(QDir::toNativeSeparators(path)));
        ok = true;
    } catch (const RazError& e) {
        m_progress->hideWindow();
        Prompt::current().error(e.text());
    }
    m_progress->hideWindow();
    if (m_hooks.reopenDatasets)
        m_hooks.reopenDatasets();
    return ok;
}

void TRestore::restore(const QString& path)
{
    ZAZAVizavidivav& a = app();
    // Cleared first so that the accessors never report an earlier run's results after this run
    // fails.
    m_preRestore.clear();
    m_restored.clear();
    ZipReader zip(path);
    const Checked checked = checkArchive(zip, path);
    if (!checked.problem.isEmpty())
        throw RazError(checked.problem);

    // 1. Everything to the temporary folder.
    ZAZAVizavidivav::createFolder(a.TempPath());
    // QTemporaryDir deletes the staging folder and every extracted file when restore returns or
    // throws.
    QTemporaryDir staging(a.TempPath() + QStringLiteral("restore-XXXXXX"));
    if (!staging.isValid())
        throw RazError(QStringLiteral("Unable to create directory ") + a.TempPath());
    const QString stageRoot = staging.path() + QLatin1Char('/');
    int n = 0;
    for (int i : checked.files) {
        const QString name = zip.entries().at(i).name;
        m_progress->setPanels(QStringLiteral("Extracting"), name, QString());
        m_progress->setFile(name, 0);
        const QString target = stageRoot + name;
        // Entry paths are relative, so each entry's subfolders are created under stageRoot before
        // extraction.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            throw RazError(QStringLiteral("Unable to create directory ") + QFileInfo(target).absolutePath());
        zip.extract(i, target);
        m_progress->setFile(name, 100);
        // Extraction fills 0 to 40 of the progress bar, e.g. the 3rd of 6 files gives 3 * 40 / 6 =
        // 20; qMax prevents a division by zero when there are no files.
        m_progress->setTotal(++n * 40 / qMax(1, int(checked.files.size())));
    }

    // 2. The databases must be sound; note the tables each holds before they are brought up to date.
    struct Db {
        QString entry;
        QString stagedFolder;
        QString liveFolder;
        QStringList tables;
    };
    QList<Db> dbs;
    QStringList companyFolders;
    for (int i : checked.files) {
        const QString name = zip.entries().at(i).name;
        // Each company folder the archive touches is noted once, whether the entry is a database
        // or another file, so the snapshot covers it.
        if (const int company = BackupLayout::companyOfEntry(name); company > 0) {
            const QString folder = TdmDataDictionary::companyFolder(company);
            if (!companyFolders.contains(folder))
                companyFolders << folder;
        }
        if (checked.kinds.value(name) != QLatin1String("db") || QFileInfo(name).fileName() != BackupLayout::DatabaseFile)
            continue;
        m_progress->setPanels(QStringLiteral("Checking"), name, QString());
        // stagedFolder is where the extracted copy lies and liveFolder its place under DataRoot,
        // e.g. an entry a/b/<database file> gives stageRoot + "a/b/" and DataRoot + "a/b/".
        Db db{name, QFileInfo(stageRoot + name).absolutePath() + QLatin1Char('/'), a.DataRoot() + QFileInfo(name).path() + QLatin1Char('/'), {}};
        {
            // Opened read-only in its own block so the file is closed before the data dictionary
            // and the shared connection use it. Any reported problem (at most 10 are listed) stops
            // the whole restore before anything live changes.
            SqliteFile file(stageRoot + name, SqliteFile::Mode::ReadOnly);
            const QStringList problems = file.check(false, 10);
            if (!SqliteFile::isOk(problems))
                throw RazError(QStringLiteral("The archive %1 cannot be restored: %2 fails its integrity check (%3).")
                                   .arg(QDir::toNativeSeparators(path), name, problems.join(QStringLiteral("; "))));
            // The table list is taken before checkAlias runs, so only tables the archive held are
            // replaced later.
            db.tables = file.tables();
        }
        dbs << db;
    }
    m_progress->setTotal(50);

    // 3. The restored tables in the current structure.
    if (TdmDataDictionary* dictionary = TdmDataDictionary::current()) {
        for (const Db& db : dbs) {
            const bool common = db.entry == QStringLiteral("DATA/") + BackupLayout::DatabaseFile;
            dictionary->checkAlias(common ? QStringLiteral("DATA") : QStringLiteral("COMPANY"), db.stagedFolder);
        }
    }
    m_progress->setTotal(60);

    // 4. A snapshot of what is about to be replaced.
    QStringList liveCompanies;
    // Only company folders that already hold a database are snapshotted. The snapshot goes into a
    // Backup/ folder beside the first of them, or under the data path when none exists yet.
    for (const QString& folder : companyFolders)
        if (QFileInfo::exists(folder + BackupLayout::DatabaseFile))
            liveCompanies << folder;
    const QString snapshotFolder = (liveCompanies.isEmpty() ? a.DataPath() : liveCompanies.first()) + QStringLiteral("Backup/");
    if (!ZAZAVizavidivav::createFolder(snapshotFolder))
        throw RazError(QStringLiteral("Unable to create directory ") + snapshotFolder);
    // The name is the current time as yyyyMMdd_HHmmss followed by prerestore.zip.
    const QString snapshot = snapshotFolder + Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral("prerestore.zip");
    {
        // Written at level 0 without logging; a failed snapshot stops the restore before any table
        // is touched.
        TBackup before;
        before.setCompanyFolders(liveCompanies);
        before.setLevel(0);
        before.setLogging(false);
        m_progress->setPanels(QStringLiteral("Keeping a snapshot"), QFileInfo(snapshot).fileName(), QString());
        if (!before.RunBackup(snapshot))
            throw RazError(QStringLiteral("The snapshot %1 could not be written; nothing was restored.").arg(snapshot));
    }
    // Set only after the snapshot exists, so preRestoreArchive stays empty when the run failed
    // earlier.
    m_preRestore = snapshot;
    m_progress->setTotal(75);

    // 5. The archived tables replace the live ones, all in one transaction.
    TDatabase& database = TDatabase::instance();
    {
        // Files are attached before the transaction begins (SQLite attaches none inside one).
        QList<QPair<QString, QString>> schemas; // live, restored
        // A source is added as soon as its schema is obtained, so the catch releases exactly the
        // staged schemas attached so far.
        QStringList sources;
        try {
            for (const Db& db : dbs) {
                const QString live = database.schemaForFolder(db.liveFolder);
                const QString source = database.schemaForFolder(db.stagedFolder);
                sources << source;
                schemas.append({live, source});
            }
            // One transaction spans every table of every database; any exception before commit
            // goes to the catch below, which releases the staged schemas and rethrows.
            TSqlTransaction tx;
            for (int i = 0; i < dbs.size(); ++i) {
                for (const QString& table : dbs[i].tables) {
                    m_progress->setPanels(QStringLiteral("Restoring"), dbs[i].entry, table);
                    replaceTable(database, schemas[i].first, schemas[i].second, table);
                }
            }
            tx.commit();
        } catch (...) {
            // Catches everything so the staged schemas are released for any exception; the same
            // exception then reaches RunRestore.
            for (const QString& s : sources)
                database.release(s);
            throw;
        }
        for (const QString& s : sources)
            database.release(s);
    }
    m_progress->setTotal(90);

    // 6. The other files, each replaced in one step.
    for (int i : checked.files) {
        const QString name = zip.entries().at(i).name;
        // Database files were restored table by table above and are only recorded here. Every
        // other file is copied to target.restoring first and then renamed onto target, so target
        // changes only once the copy is complete.
        if (checked.kinds.value(name) != QLatin1String("db") || QFileInfo(name).fileName() != BackupLayout::DatabaseFile) {
            const QString target = a.DataRoot() + name;
            if (!ZAZAVizavidivav::createFolder(QFileInfo(target).absolutePath()))
                throw RazError(QStringLiteral("Unable to create directory ") + QFileInfo(target).absolutePath());
            const QString tmp = target + QStringLiteral(".restoring");
            // A leftover .restoring file is removed first because QFile::copy does not overwrite
            // an existing file.
            QFile::remove(tmp);
            if (!QFile::copy(stageRoot + name, tmp)
                || std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0) {
                QFile::remove(tmp);
                throw RazError(QStringLiteral("%1 could not be written").arg(target));
            }
        }
        // Every entry, database or not, is recorded and logged in archive order.
        m_restored << name;
        log(name + QStringLiteral(" was restored."));
    }
    m_progress->setTotal(100);
}

} // namespace raz
