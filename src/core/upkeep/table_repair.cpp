/*
 * Repairs one SQLite database file against a reference file with the intended table structures.
 * FixAll snapshots the file, and mendFile checks it and either reindexes damaged indexes or
 * rebuilds the whole file through recoverFile (the sqlite3 tool's .recover, else salvage). FixAll
 * then creates reference tables the file lacks and passes each table to RepairTable, where
 * repairStructure rebuilds a table whose columns differ or remakes indexes that differ. Actions
 * and errors collect in m_actions and m_errors. The source and alternate folders must be set
 * before FixAll, and m_fileChecked lets RepairTable skip the file check once it has passed.
 */
#include "upkeep/table_repair.h"

#include "app/clock.h"
#include "app/raz_error.h"
#include "data/database.h"
#include "upkeep/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <cstdio>
#include <limits>

namespace raz {

namespace {

// The same file name is used in both folders; databaseFile and referenceFile prefix it with their
// own folder.
const QString DatabaseFile = QString::fromLatin1(TDatabase::FileName);

QString folderOf(const QString& folder)
{
    return TDatabase::normalizeFolder(folder);
}

QString q(const QString& name)
{
    return TDatabase::quoteIdent(name);
}

bool isOld(const QString& table)
{
    // Tables named OLD_... in any case are neither created nor repaired.
    return table.toUpper().startsWith(QLatin1String("OLD_"));
}

// A missing source counts as moved, so absent -wal and -shm files pass. The target is removed
// first so that the rename does not meet an existing file.
bool moveFile(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from))
        return true;
    QFile::remove(to);
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The statement that made a table or index, aimed at another name or table.
QString renamedTable(const QString& sql, const QString& name)
{
    // Swaps only the table name after CREATE TABLE, quoted or bare, for the quoted new name, e.g.
    // CREATE TABLE Acc (id INTEGER) with name repair_Acc gives CREATE TABLE <quoted repair_Acc>
    // (id INTEGER). A definition the pattern cannot match throws.
    static const QRegularExpression re(QStringLiteral("^CREATE\\s+TABLE\\s+(\"(?:[^\"]|\"\")*\"|\\S+?)\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    const auto m = re.match(out);
    if (!m.hasMatch())
        throw RazError(QStringLiteral("Unreadable table definition: ") + sql);
    out.replace(m.capturedStart(1), m.capturedLength(1), q(name));
    return out;
}

QString indexOn(const QString& sql, const QString& table)
{
    // Swaps the table named after the first whole word ON, quoted or bare, e.g. CREATE INDEX ix ON
    // t(a) aimed at work gives CREATE INDEX ix ON <quoted work>(a); \b keeps words that merely end
    // in "on" from matching.
    static const QRegularExpression re(QStringLiteral("\\bON\\s+(\"(?:[^\"]|\"\")*\"|[^\\s(]+)\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    const auto m = re.match(out);
    if (!m.hasMatch())
        throw RazError(QStringLiteral("Unreadable index definition: ") + sql);
    out.replace(m.capturedStart(1), m.capturedLength(1), q(table));
    return out;
}

bool tableIn(SqliteFile& db, const QString& table)
{
    // Names match regardless of case, as SQLite treats table names.
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table})
               .toInt()
        > 0;
}

QString realName(SqliteFile& db, const QString& table)
{
    // Gives the name as spelled in the file, or an empty string when absent; later statements use
    // this spelling.
    return db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table}).toString();
}

QStringList columnsOf(SqliteFile& db, const QString& table)
{
    // Each column becomes its lower-cased name plus its upper-cased declared type, in column
    // order, e.g. "amount REAL". Because repairStructure compares these lists, a reordered,
    // renamed, retyped, added or dropped column counts as a difference, while defaults and
    // constraints do not.
    QStringList out;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}))
        out << r.value(0).toString().toLower() + QLatin1Char(' ') + r.value(1).toString().toUpper();
    return out;
}

QStringList columnNames(SqliteFile& db, const QString& table)
{
    QStringList out;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        out << r.value(0).toString();
    return out;
}

// name -> sql of the table's indexes made by a statement.
QHash<QString, QString> indexesOf(SqliteFile& db, const QString& table)
{
    // Indexes SQLite makes for constraints have no sql and are left out, so only statement-made
    // indexes are compared and made again.
    QHash<QString, QString> out;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                                        "tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"),
                                         {table}))
        out.insert(r.value(0).toString(), r.value(1).toString());
    return out;
}

} // namespace

void TTableRepair::setSourceDirectory(const QString& folder)
{
    // The folder must exist; it is stored normalized, and file names are later appended to it
    // directly.
    if (!QFileInfo(folder).isDir())
        throw RazError(QStringLiteral("Invalid directory %1 in %2").arg(folder, QStringLiteral("SetSourceDirectory")));
    m_source = folderOf(folder);
}

void TTableRepair::setAltSourceDirectory(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        throw RazError(QStringLiteral("Invalid directory %1 in %2").arg(folder, QStringLiteral("SetAltSourceDirectory")));
    m_alt = folderOf(folder);
}

void TTableRepair::setBackupDirectory(const QString& folder)
{
    m_backup = folder;
}

// Defaults to the Repair/ subfolder of the source; a relative setting is taken under the source
// folder and an absolute one as given.
QString TTableRepair::BackupDirectory() const
{
    if (m_backup.isEmpty())
        return m_source + QStringLiteral("Repair/");
    return folderOf(QDir::isAbsolutePath(m_backup) ? m_backup : m_source + m_backup);
}

void TTableRepair::setRepairTempPath(const QString& folder)
{
    // The folder is created when needed and emptied of files at once.
    m_temp = folderOf(folder);
    if (!QDir().mkpath(m_temp))
        throw RazError(QStringLiteral("Unable to create directory ") + m_temp);
    emptyFolder(m_temp);
}

QString TTableRepair::databaseFile() const
{
    return m_source + DatabaseFile;
}

QString TTableRepair::referenceFile() const
{
    return m_alt + DatabaseFile;
}

void TTableRepair::emptyFolder(const QString& folder) const
{
    // An empty path does nothing, so an unset folder never turns into the current directory.
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    // Only files are removed (hidden and system ones included); subfolders and their contents
    // stay.
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(f);
}

bool TTableRepair::FixAll()
{
    // Both folders are required. When either database file is missing, the method returns true
    // without changing anything.
    if (m_source.isEmpty() || m_alt.isEmpty())
        throw RazError(QStringLiteral("Source or Alt Source Directory missing in FixAll"));
    m_actions.clear();
    m_errors.clear();
    m_fileChecked = false;
    // The backup folder is created and emptied on every run, so files from an earlier failed
    // repair are removed here.
    if (!QDir().mkpath(BackupDirectory()))
        throw RazError(QStringLiteral("Unable to create directory ") + BackupDirectory());
    emptyFolder(BackupDirectory());
    if (!QFileInfo::exists(databaseFile()) || !QFileInfo::exists(referenceFile()))
        return true;
    // The snapshot is taken before any change, so it keeps the file as it was even when mendFile
    // replaces it.
    snapshot();
    if (!mendFile())
        return false;
    m_fileChecked = true;

    bool ok = true;
    try {
        SqliteFile db(databaseFile(), SqliteFile::Mode::ReadWrite);
        SqliteFile reference(referenceFile(), SqliteFile::Mode::ReadOnly);
        // Tables the folder lost are made again from their reference.
        for (const QString& table : reference.tables()) {
            if (isOld(table) || tableIn(db, table))
                continue;
            // The savepoint undoes a half-made table and its indexes when any statement fails, and
            // the error is rethrown into the outer catch.
            db.exec(QStringLiteral("SAVEPOINT repair_create"));
            try {
                db.exec(reference.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
                            .toString());
                for (const QString& sql : indexesOf(reference, table))
                    db.exec(sql);
                db.exec(QStringLiteral("RELEASE repair_create"));
            } catch (...) {
                db.exec(QStringLiteral("ROLLBACK TO repair_create"));
                db.exec(QStringLiteral("RELEASE repair_create"));
                throw;
            }
            m_actions << QStringLiteral("created %1").arg(table);
        }
        // Listed after the creations, so the new tables are checked too; the first table that
        // fails stops the loop, and the tables after it are not repaired.
        const QStringList tables = db.tables();
        for (const QString& table : tables) {
            if (isOld(table))
                continue;
            if (!RepairTable(table)) {
                ok = false;
                break;
            }
        }
    } catch (const RazError& e) {
        m_errors << e.text();
        ok = false;
    }
    // The temp and backup folders are emptied only on success, so after a failure the snapshot and
    // any damaged or recovered file remain.
    if (ok) {
        emptyFolder(m_temp);
        emptyFolder(BackupDirectory());
    }
    return ok;
}

bool TTableRepair::RepairTable(const QString& name)
{
    try {
        // Also callable on its own; the file check then runs once here, before any table is
        // touched.
        if (!m_fileChecked) {
            if (!mendFile())
                return false;
            m_fileChecked = true;
        }
        // Opened anew for each table, alongside the connections FixAll still holds.
        SqliteFile db(databaseFile(), SqliteFile::Mode::ReadWrite);
        if (!tableIn(db, name)) {
            m_errors << QStringLiteral("Invalid filename %1 in %2").arg(m_source + name, QStringLiteral("SourceFile"));
            return false;
        }
        SqliteFile reference(referenceFile(), SqliteFile::Mode::ReadOnly);
        // A table the reference does not know is left as it is and counts as success.
        if (!tableIn(reference, name))
            return true;
        // realName passes the file's own spelling, since name may differ from it in case.
        return repairStructure(db, reference, realName(db, name));
    } catch (const RazError& e) {
        m_errors << QStringLiteral("TUtility Excute Failure") << e.text();
        return false;
    }
}

void TTableRepair::snapshot()
{
    // The snapshot is named _ plus the database file name, inside the backup folder, and is
    // recorded in the actions whichever way it was made.
    const QString target = BackupDirectory() + QLatin1Char('_') + DatabaseFile;
    try {
        SqliteFile(databaseFile(), SqliteFile::Mode::ReadWrite).snapshotTo(target);
    } catch (const RazError&) {
        // A file too damaged for SQLite to copy is kept as it lies, with its WAL.
        QFile::remove(target);
        // The raw copy takes the -wal too, so committed pages not yet written back into the main
        // file are kept.
        QFile::copy(databaseFile(), target);
        if (QFileInfo::exists(databaseFile() + QStringLiteral("-wal")))
            QFile::copy(databaseFile() + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    }
    m_actions << QStringLiteral("snapshot %1").arg(target);
}

// Returns true at once when integrity_check reports ok. Otherwise every problem line must name an
// index, either directly or through a "Tree N page" line whose root page belongs to an index. Only
// those indexes are then rebuilt with REINDEX and checked again. Any other problem, an unreadable
// sqlite_master, a failing REINDEX or a check that still fails sends the file to recoverFile.
bool TTableRepair::mendFile()
{
    QSet<QString> indexes;
    bool other = false;
    {
        // The connection closes at the end of this block, before recoverFile moves the file.
        SqliteFile db(databaseFile(), SqliteFile::Mode::ReadWrite);
        // quick_check finds damaged pages fast; only integrity_check compares
        // the indexes with their tables, so it runs either way.
        QStringList problems = db.check(true);
        if (SqliteFile::isOk(problems))
            problems = db.check(false, 1000);
        else
            problems = db.check(false, 1000);
        if (SqliteFile::isOk(problems))
            return true;
        // Only the first five problems go into the actions.
        m_actions << QStringLiteral("integrity_check: ") + problems.mid(0, 5).join(QStringLiteral("; "));
        QHash<int, QPair<QString, QString>> roots; // rootpage -> type, name
        try {
            for (const QVariantList& r : db.rows(QStringLiteral("SELECT rootpage, type, name FROM sqlite_master WHERE rootpage > 0")))
                roots.insert(r.value(0).toInt(), {r.value(1).toString(), r.value(2).toString()});
        } catch (const RazError&) {
            other = true;
        }
        // For example, "row 5 missing from index ix_a" yields ix_a, and "Tree 12 page 40 ..."
        // yields the object whose root page is 12 when that object is an index.
        static const QRegularExpression namedIndex(QStringLiteral("(?:missing from|entries in|entry in) index (\\S+)"));
        static const QRegularExpression tree(QStringLiteral("^Tree (\\d+) page"));
        for (const QString& p : problems) {
            // Lines that only name the database carry no problem.
            if (p.startsWith(QLatin1String("*** in database")))
                continue;
            if (const auto m = namedIndex.match(p); m.hasMatch()) {
                indexes.insert(m.captured(1));
            } else if (const auto t = tree.match(p); t.hasMatch() && roots.value(t.captured(1).toInt()).first == QLatin1String("index")) {
                indexes.insert(roots.value(t.captured(1).toInt()).second);
            } else {
                other = true;
            }
        }
        if (!other && !indexes.isEmpty()) {
            try {
                for (const QString& index : indexes)
                    db.exec(QStringLiteral("REINDEX ") + q(index));
                if (SqliteFile::isOk(db.check(false))) {
                    for (const QString& index : indexes)
                        m_actions << QStringLiteral("REINDEX %1").arg(index);
                    return true;
                }
            } catch (const RazError&) {
            }
        }
    }
    return recoverFile();
}

// Builds a new file at recovered from whatever rows the damaged file still yields: every table is
// created and filled first, then the indexes, triggers and views, all in one transaction on the
// new file. Rows keep their rowids, and INSERT OR IGNORE skips any row that clashes.
bool TTableRepair::salvage(const QString& recovered)
{
    QFile::remove(recovered);
    SqliteFile damaged(databaseFile(), SqliteFile::Mode::ReadWrite);
    SqliteFile fresh(recovered, SqliteFile::Mode::Create);
    // ORDER BY type = 'index' puts indexes after every other object, so in the second loop views
    // and triggers come before indexes.
    const QList<QVariantList> objects = damaged.rows(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY type = 'index', rowid"));
    fresh.exec(QStringLiteral("BEGIN"));
    qint64 lost = 0;
    for (const QVariantList& o : objects) {
        if (o.value(0).toString() != QLatin1String("table"))
            continue;
        const QString table = o.value(1).toString();
        fresh.exec(o.value(2).toString());
        const int columns = int(columnNames(fresh, table).size());
        // One placeholder for the rowid plus one per column, e.g. three columns give ?, ?, ?, ?.
        QStringList marks{QStringLiteral("?")};
        for (int i = 0; i < columns; ++i)
            marks << QStringLiteral("?");
        // Column names come from the new table, which has the damaged table's definition, so they
        // line up with SELECT rowid, * on the damaged one.
        const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1(rowid, %2) VALUES (%3)")
                                   .arg(q(table), [&] {
                                       QStringList names;
                                       for (const QString& c : columnNames(fresh, table))
                                           names << q(c);
                                       return names.join(QStringLiteral(", "));
                                   }(),
                                        marks.join(QStringLiteral(", ")));
        // Reading batches of 1000 by rowid means an unreadable page fails only the current batch;
        // rows inserted before the failure stay, and last holds the last rowid copied.
        const QString read = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT 1000").arg(q(table));
        const QString probe = QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT 1").arg(q(table));
        // Rows are read in rowid order; where a page cannot be read, the scan
        // seeks ever further ahead until it reaches rows it can read again.
        qint64 last = std::numeric_limits<qint64>::min();
        // At most 100000 batches or seeks per table, which bounds the work on a badly damaged
        // table.
        for (int rounds = 0; rounds < 100000; ++rounds) {
            int got = 0;
            bool broken = false;
            try {
                damaged.query(read, {last}, [&](const QVariantList& row) {
                    fresh.exec(insert, row);
                    last = row.value(0).toLongLong();
                    ++got;
                    return true;
                });
            } catch (const RazError&) {
                broken = true;
            }
            // A full batch without error means more rows may follow, and a short batch ends the
            // table.
            if (!broken && got < 1000)
                break;
            if (!broken)
                continue;
            // The first seek past the unreadable stretch that works, narrowed
            // down so that no readable row just after the stretch is skipped.
            const auto readable = [&](qint64 from, QVariant* next) {
                try {
                    *next = damaged.scalar(probe, {from});
                    return true;
                } catch (const RazError&) {
                    return false;
                }
            };
            bool found = false;
            bool done = false;
            qint64 failed = last;
            // Probes start at last+1, last+2, last+4 and so on until one reads; bisection then
            // finds the smallest start that reads. Example: last 100, with 101, 102 and 104
            // failing and 108 reading, narrows between 104 and 108, say to 106.
            for (qint64 step = 1; step < (qint64(1) << 62); step *= 2) {
                // Stops when the next step would overflow qint64, and the table is then treated as
                // finished.
                if (last > std::numeric_limits<qint64>::max() - step) {
                    done = true;
                    break;
                }
                QVariant next;
                if (!readable(last + step, &next)) {
                    failed = last + step;
                    continue;
                }
                qint64 good = last + step;
                while (good - failed > 1) {
                    const qint64 mid = failed + (good - failed) / 2;
                    QVariant probeNext;
                    if (readable(mid, &probeNext))
                        good = mid;
                    else
                        failed = mid;
                }
                // Probes again so next holds the first rowid above good; when no row follows, next
                // is invalid and the table ends.
                readable(good, &next);
                const qint64 gapEnd = next.isValid() ? next.toLongLong() - 1 : last + step;
                // Rows in the stretch that a lookup by rowid still reaches.
                if (gapEnd - last <= 100000) {
                    const QString one = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(q(table));
                    for (qint64 id = last + 1; id <= gapEnd; ++id) {
                        try {
                            damaged.query(one, {id}, [&](const QVariantList& row) {
                                fresh.exec(insert, row);
                                return false;
                            });
                        } catch (const RazError&) {
                        }
                    }
                }
                if (!next.isValid()) {
                    done = true;
                } else {
                    // lost counts stretches, not rows. last is set just below next, so the next
                    // batch starts at next.
                    ++lost;
                    last = next.toLongLong() - 1;
                    found = true;
                }
                break;
            }
            if (done || !found)
                break;
        }
    }
    for (const QVariantList& o : objects) {
        if (o.value(0).toString() == QLatin1String("table"))
            continue;
        try {
            // Errors from these objects are swallowed so that one bad index, view or trigger does
            // not lose the salvaged rows.
            fresh.exec(o.value(2).toString());
        } catch (const RazError&) {
            // An index the salvaged rows break is made again from the reference later.
        }
    }
    fresh.exec(QStringLiteral("COMMIT"));
    m_actions << QStringLiteral("salvaged the readable rows of %1 (%2 unreadable stretch(es) skipped)").arg(databaseFile()).arg(lost);
    return true;
}

// First tries the sqlite3 command-line tool: its .recover output is piped straight into a second
// sqlite3 process that builds recovered. That result counts only when both processes exit with 0
// in time and the new file passes integrity_check and has tables; otherwise salvage builds the
// file. Either way the recovered file is checked once more before it replaces the damaged one.
bool TTableRepair::recoverFile()
{
    const QString recovered = BackupDirectory() + QStringLiteral("recovered.sqlite");
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    bool viaTool = false;
    if (!tool.isEmpty()) {
        QFile::remove(recovered);
        QProcess dump;
        QProcess load;
        dump.setStandardOutputProcess(&load);
        dump.setProcessChannelMode(QProcess::SeparateChannels);
        load.start(tool, {recovered});
        dump.start(tool, {databaseFile(), QStringLiteral(".recover")});
        // dump is awaited first and then load, each for up to 30 minutes; on a timeout both are
        // killed and waited for.
        const bool finished = dump.waitForFinished(30 * 60 * 1000) && load.waitForFinished(30 * 60 * 1000);
        if (!finished) {
            dump.kill();
            load.kill();
            dump.waitForFinished();
            load.waitForFinished();
        }
        try {
            viaTool = finished && dump.exitCode() == 0 && load.exitCode() == 0
                && SqliteFile::isOk(SqliteFile(recovered, SqliteFile::Mode::ReadWrite).check(false))
                && !SqliteFile(recovered, SqliteFile::Mode::ReadWrite).tables().isEmpty();
        } catch (const RazError&) {
            viaTool = false;
        }
    }
    // The tool's ".recover" needs SQLite's page access, which not every build
    // of the library has; the rows are then salvaged table by table.
    try {
        if (!viaTool)
            salvage(recovered);
    } catch (const RazError& e) {
        m_errors << e.text();
        return false;
    }
    try {
        SqliteFile check(recovered, SqliteFile::Mode::ReadWrite);
        const QStringList problems = check.check(false);
        if (!SqliteFile::isOk(problems) || check.tables().isEmpty()) {
            m_errors << QStringLiteral("The file recovered from %1 is not sound: %2")
                            .arg(databaseFile(), problems.join(QStringLiteral("; ")));
            return false;
        }
    } catch (const RazError& e) {
        m_errors << e.text();
        return false;
    }
    // The damaged file goes beside the snapshot; the recovered one takes its place.
    const QString damaged = BackupDirectory() + QStringLiteral("damaged_") + DatabaseFile;
    // The file moves aside together with its -wal and -shm, so no leftover WAL meets the recovered
    // file; missing companions are skipped by moveFile.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (!moveFile(databaseFile() + QLatin1String(suffix), damaged + QLatin1String(suffix))) {
            m_errors << QStringLiteral("%1 could not be moved aside").arg(databaseFile() + QLatin1String(suffix));
            return false;
        }
    }
    // When the recovered file cannot take the file's place, the damaged main file is moved back.
    if (!moveFile(recovered, databaseFile())) {
        moveFile(damaged, databaseFile());
        m_errors << QStringLiteral("%1 could not be replaced").arg(databaseFile());
        return false;
    }
    m_actions << QStringLiteral("recovered %1%2").arg(databaseFile(), viaTool ? QStringLiteral(" with .recover") : QString());
    return true;
}

// Column lists that differ in any way lead to a full rebuild. Otherwise each reference index,
// aimed at this table, is compared with the file's index of the same name aimed the same way; a
// missing or different one is dropped and made again inside a savepoint. Indexes the file has
// beyond the reference are kept.
bool TTableRepair::repairStructure(SqliteFile& db, SqliteFile& reference, const QString& table)
{
    const QString refName = realName(reference, table);
    if (columnsOf(db, table) != columnsOf(reference, refName)) {
        rebuild(db, reference, table);
        return true;
    }
    const QHash<QString, QString> have = indexesOf(db, table);
    const QHash<QString, QString> want = indexesOf(reference, refName);
    for (auto it = want.begin(); it != want.end(); ++it) {
        const QString sql = indexOn(it.value(), table);
        if (have.contains(it.key()) && indexOn(have.value(it.key()), table) == sql)
            continue;
        db.exec(QStringLiteral("SAVEPOINT repair_index"));
        try {
            db.exec(QStringLiteral("DROP INDEX IF EXISTS ") + q(it.key()));
            db.exec(sql);
            db.exec(QStringLiteral("RELEASE repair_index"));
        } catch (const RazError&) {
            db.exec(QStringLiteral("ROLLBACK TO repair_index"));
            db.exec(QStringLiteral("RELEASE repair_index"));
            // A unique index the rows break: the table is rebuilt, its offending rows kept aside.
            rebuild(db, reference, table);
            return true;
        }
        m_actions << QStringLiteral("index %1 made again").arg(it.key());
    }
    return true;
}

// Remakes the table in the reference's structure inside one savepoint. The reference definition is
// created as repair_<table> with the reference indexes, and the common columns are copied with
// INSERT OR IGNORE. Then the old table is dropped and the work table takes its name. Rows a key
// rejects go into a table <table>_<timestamp> in the attached KeyViolFile, which is created first
// and removed afterwards when it did not exist before and holds no table.
void TTableRepair::rebuild(SqliteFile& db, SqliteFile& reference, const QString& table)
{
    const QString refName = realName(reference, table);
    const QString work = QStringLiteral("repair_") + table;
    // The timestamp is the current time as yyyyMMddHHmmss, so repeated rebuilds keep their
    // rejected rows in separate tables.
    const QString aside = table + QLatin1Char('_') + Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString keyViol = m_source + KeyViolFile;
    const bool keyViolExisted = QFileInfo::exists(keyViol);
    {
        SqliteFile create(keyViol, SqliteFile::Mode::Create);
        // Writing user_version makes the file a valid database before it is attached.
        create.exec(QStringLiteral("PRAGMA user_version = 1"));
    }
    const auto detach = [&] {
        db.exec(QStringLiteral("DETACH DATABASE keyviol"));
        // No rows kept aside: no file left behind.
        if (!keyViolExisted && SqliteFile(keyViol, SqliteFile::Mode::ReadOnly).tables().isEmpty())
            QFile::remove(keyViol);
    };
    db.exec(QStringLiteral("ATTACH DATABASE ? AS keyviol"), {keyViol});
    qint64 copied = 0;
    qint64 keptAside = 0;
    db.exec(QStringLiteral("SAVEPOINT repair_table"));
    try {
        db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + q(work));
        db.exec(renamedTable(reference.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                              {refName})
                                 .toString(),
                             work));
        // The old indexes are dropped before the reference ones are made, because index names are
        // shared across the file and the reference may use the same names.
        for (const QString& index : indexesOf(db, table).keys())
            db.exec(QStringLiteral("DROP INDEX ") + q(index));
        for (const QString& sql : indexesOf(reference, refName))
            db.exec(indexOn(sql, work));
        QSet<QString> have;
        for (const QString& c : columnNames(db, table))
            have.insert(c.toLower());
        QStringList common;
        for (const QString& c : columnNames(db, work))
            if (have.contains(c.toLower()))
                common << q(c);
        const QString list = common.join(QStringLiteral(", "));
        // The rowid is carried so that the rows that could not come across can be told.
        const bool alias = db.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0"), {work}).toInt() == 1
            && db.scalar(QStringLiteral("SELECT upper(type) FROM pragma_table_info(?) WHERE pk > 0"), {work}).toString()
                == QLatin1String("INTEGER");
        if (!common.isEmpty()) {
            if (alias)
                db.exec(QStringLiteral("INSERT OR IGNORE INTO %1(%2) SELECT %2 FROM %3").arg(q(work), list, q(table)));
            else
                db.exec(QStringLiteral("INSERT OR IGNORE INTO %1(rowid, %2) SELECT rowid, %2 FROM %3").arg(q(work), list, q(table)));
        }
        // Example: total 120 and copied 117 mean a key rejected 3 rows; without an alias those 3
        // are copied into keyviol by rowid and keptAside is 3, and with an alias the rebuild fails
        // instead.
        copied = db.scalar(QStringLiteral("SELECT count(*) FROM ") + q(work)).toLongLong();
        const qint64 total = db.scalar(QStringLiteral("SELECT count(*) FROM ") + q(table)).toLongLong();
        if (copied < total && !alias) {
            // CREATE TABLE AS with WHERE 0 takes only the columns, with no rows and no
            // constraints.
            db.exec(QStringLiteral("CREATE TABLE keyviol.%1 AS SELECT * FROM %2 WHERE 0").arg(q(aside), q(table)));
            db.exec(QStringLiteral("INSERT INTO keyviol.%1 SELECT * FROM %2 WHERE rowid NOT IN (SELECT rowid FROM %3)")
                        .arg(q(aside), q(table), q(work)));
            keptAside = total - copied;
        } else if (copied < total) {
            throw RazError(QStringLiteral("%1 rows of %2 break its keys").arg(total - copied).arg(table));
        }
        db.exec(QStringLiteral("DROP TABLE ") + q(table));
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(work), q(table)));
        db.exec(QStringLiteral("RELEASE repair_table"));
    } catch (...) {
        // Any failure rolls back the whole rebuild, including any rows written into keyviol, and
        // detaches before rethrowing.
        db.exec(QStringLiteral("ROLLBACK TO repair_table"));
        db.exec(QStringLiteral("RELEASE repair_table"));
        detach();
        throw;
    }
    // keyviol is detached on both paths.
    detach();
    m_actions << (keptAside > 0 ? QStringLiteral("rebuilt %1: %2 rows, %3 kept aside in %4 (%5)")
                                      .arg(table)
                                      .arg(copied)
                                      .arg(keptAside)
                                      .arg(KeyViolFile, aside)
                                : QStringLiteral("rebuilt %1: %2 rows").arg(table).arg(copied));
}

} // namespace raz
