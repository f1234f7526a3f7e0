/*
 * Tests backup and restore of the data root against live writes, a failed run, and hostile or
 * damaged archives. The fixture places archives under the root's out/ folder. It takes a sorted
 * snapshot of the files under the root, which proves that a refused restore left everything as it
 * was. writeRaw builds an archive directly with libzip, so the test controls every entry name and
 * attribute. Each test drives TBackup or TRestore, then checks the result, the archive entries,
 * what the prompt said, the log lines and the row counts. A last test checks ZipWriter's
 * compression levels directly.
 */
#include "upkeep_fixture.h"

#include "upkeep/backup.h"
#include "upkeep/backup_layout.h"
#include "upkeep/restore.h"
#include "upkeep/zip_file.h"

#include <QDirIterator>
#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <zip.h>

namespace raz::test {
namespace {

class BackupRestoreTest : public UpkeepTest {
protected:
    // Archives are written inside the data root, so the snapshots include them. The tests that
    // compare snapshots write their archive before taking the first snapshot.
    QString archive(const QString& name) const { return app().DataRoot() + QStringLiteral("out/") + name; }

    // Every file under the data root but the logs, with its size and time.
    QStringList snapshotOfRoot() const
    {
        QStringList out;
        // QDir::Hidden brings dot-files into the snapshot as well.
        QDirIterator it(app().DataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            // Log files are left out so that only data files are compared. A -shm file is SQLite's
            // shared-memory index, which opening a database can rewrite.
            if (f.absoluteFilePath().contains(QLatin1String("/LOGS/")) || f.fileName().endsWith(QLatin1String("-shm")))
                continue;
            // Each line is "path size mtime-in-ms". Sorting makes two snapshots equal regardless
            // of the order the iterator walks the folders.
            out << QStringLiteral("%1 %2 %3").arg(f.absoluteFilePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
        }
        out.sort();
        return out;
    }

    // An archive as a hostile or careless tool might write it: the entries
    // given, a manifest listing them, links marked with Unix attributes.
    struct RawEntry {
        QString name;
        QByteArray data;
        bool link = false;
    };
    static void writeRaw(const QString& path, const QList<RawEntry>& entries, bool manifest = true)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        int error = 0;
        // ZIP_TRUNCATE empties an existing file, so one path can be reused for every case.
        zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        // The manifest starts with the header and gets one tab-separated line per entry. For
        // example, {"../x", "evil"} yields "entry\t../x\t4\tfile".
        QStringList lines{BackupLayout::ManifestHeader};
        auto add = [&](const QString& name, const QByteArray& data, bool link) {
            // libzip takes ownership of the copy (freep = 1) and frees it itself. The extra byte
            // keeps the allocation above zero for empty data.
            void* copy = malloc(size_t(data.size()) + 1);
            memcpy(copy, data.constData(), size_t(data.size()));
            zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
            // ZIP_FL_ENC_RAW stores the name bytes as given, so names such as "..\\x" reach the
            // archive unchanged.
            const zip_int64_t i = zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_RAW);
            // An ASSERT inside the lambda returns only from the lambda, so the entry loop goes on
            // after a failed add.
            ASSERT_GE(i, 0) << name.toStdString() << zip_strerror(z);
            if (link)
                zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
        };
        for (const RawEntry& e : entries) {
            add(e.name, e.data, e.link);
            lines << QStringLiteral("entry\t%1\t%2\tfile").arg(e.name).arg(e.data.size());
        }
        // manifest = false leaves out manifest.txt, which the "no manifest" case relies on.
        if (manifest)
            add(BackupLayout::ManifestName, lines.join(QLatin1Char('\n')).toUtf8(), false);
        // Nothing reaches the disk until zip_close, so its result is the real check that the
        // archive was written.
        ASSERT_EQ(zip_close(z), 0);
    }
};

TEST_F(BackupRestoreTest, RoundTripKeepsEveryCommittedRowWhileAnotherConnectionWrites)
{
    // Rows that sit in the WAL only, not yet in the database file.
    TDatabase::instance().exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    addRegistrations(companyId, 3000);
    const QString dbFile = companyFolder(companyId) + QString::fromLatin1(TDatabase::FileName);
    // Proves the precondition: the WAL really holds data when the backup starts.
    ASSERT_GT(QFileInfo(dbFile + QStringLiteral("-wal")).size(), 0);
    writeFile(companyFolder(companyId) + QStringLiteral("Recover.txt"), "C0001\r\nC0002\r\n");
    writeFile(companyFolder(companyId) + QStringLiteral("Printer/20261201.ndr"), "printer notes");
    writeFile(companyFolder(companyId) + QStringLiteral("Printer/notes.txt"), "not a printer file");
    writeFile(companyFolder(companyId) + QStringLiteral("Junk.tmp"), "scratch");
    // The exclusion file has CRLF lines, padding around a name and a blank line. Its *.tmp pattern
    // is what keeps Junk.tmp out of the entries checked below.
    writeFile(app().DataRoot() + QStringLiteral("DoNotBackup.txt"), "*.tmp\r\n  Inquiry.db  \r\n\r\n");

    // Another station keeps adding registrations while the backup runs.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    // The writer uses its own connection to the company database and inserts rows with Ids from
    // 900000001 until stop is set or 20000 rows are in.
    std::thread writer([&] {
        SqliteFile other(dbFile, SqliteFile::Mode::ReadWrite);
        for (int i = 1; i <= 20000 && !stop; ++i) {
            other.exec(QStringLiteral("INSERT INTO \"Regt\"(Id, Control, CompanyId) VALUES (?, ?, ?)"),
                       {900000000 + i, QStringLiteral("W%1").arg(i, 7, 10, QLatin1Char('0')), companyId});
            ++written;
        }
    });
    // Waits for 50 rows so the writer is surely active while the backup runs.
    while (written < 50)
        std::this_thread::yield();
    // before and after bound the count the archive can hold. The restored count must lie between
    // them, whenever the backup took its copy.
    const qint64 before = count(companyId);
    TBackup backup;
    const bool ok = backup.RunBackup(archive(QStringLiteral("full.zip")));
    stop = true;
    writer.join();
    // Checked only after join, so a failing ASSERT never returns while the writer thread is still
    // running.
    ASSERT_TRUE(ok) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    const qint64 after = count(companyId);

    // Entry names are relative to the data root: DATA/ for the shared database and DATA/Company N/
    // for a company's files.
    const QString company = QStringLiteral("DATA/Company %1/").arg(companyId);
    EXPECT_TRUE(backup.entries().contains(company + QStringLiteral("raz.sqlite")));
    EXPECT_TRUE(backup.entries().contains(QStringLiteral("DATA/raz.sqlite")));
    EXPECT_TRUE(backup.entries().contains(company + QStringLiteral("Recover.txt")));
    EXPECT_TRUE(backup.entries().contains(company + QStringLiteral("Printer/20261201.ndr")));
    // No journal files, no *.tmp, no non-printer file from Printer/ and no absolute name may reach
    // the archive.
    for (const QString& e : backup.entries()) {
        EXPECT_FALSE(e.endsWith(QLatin1String("-wal")) || e.endsWith(QLatin1String("-shm")) || e.endsWith(QLatin1String(".tmp"))
                     || e.endsWith(QLatin1String("notes.txt")) || e.startsWith(QLatin1Char('/')))
            << e.toStdString();
    }
    // A full.zip.tmp left beside the archive would count as a failure here.
    EXPECT_FALSE(QFileInfo::exists(archive(QStringLiteral("full.zip.tmp"))));
    const QStringList log = app().Log(0).lines();
    ASSERT_FALSE(log.isEmpty());
    // Completion is the first line and start the last, so the log lists the newest line first.
    EXPECT_TRUE(log.first().contains(QStringLiteral("Backup Completed Successfully to"))) << log.first().toStdString();
    EXPECT_TRUE(log.last().contains(QStringLiteral("Backup started")));

    // After the backup: registrations and files change, inquiries get a row
    // (the archive does not hold that table: it stays as it is now).
    auto& db = TDatabase::instance();
    // Removes the 3000 rows from addRegistrations whose Control starts with R. Their return after
    // the restore, and their absence after restoring the pre-restore archive, show which state
    // each archive holds.
    db.exec(QStringLiteral("DELETE FROM %1.\"Regt\" WHERE Control LIKE 'R%'").arg(schemaOf(companyId)));
    db.exec(QStringLiteral("INSERT INTO %1.\"Inquiry\"(Id, Reference) VALUES (1, 'Q1')").arg(schemaOf(companyId)));
    writeFile(companyFolder(companyId) + QStringLiteral("Recover.txt"), "C0009\r\n");
    QFile::remove(companyFolder(companyId) + QStringLiteral("Printer/20261201.ndr"));

    // The table's indexes as they are before the restore (it rebuilds them after the rows).
    auto indexes = [&db, this] {
        QStringList out;
        QSqlQuery q = db.exec(QStringLiteral("SELECT name || ':' || sql FROM %1.sqlite_master WHERE type = 'index' AND "
                                             "tbl_name = 'Regt' AND sql IS NOT NULL ORDER BY name")
                                  .arg(schemaOf(companyId)));
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    const QStringList indexesBefore = indexes();
    ASSERT_FALSE(indexesBefore.isEmpty());

    TRestore restore;
    ASSERT_TRUE(restore.RunRestore(archive(QStringLiteral("full.zip")))) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    // The restore must leave exactly the index definitions the table had before it.
    EXPECT_EQ(indexes(), indexesBefore);
    const qint64 restored = count(companyId);
    EXPECT_GE(restored, before);
    EXPECT_LE(restored, after);
    // The deleted rows are back. The Inquiry row added after the backup is still there, so that
    // table was not replaced.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM %1.\"Regt\" WHERE Control LIKE 'R%'").arg(schemaOf(companyId))).toInt(), 3000);
    EXPECT_EQ(count(companyId, QStringLiteral("Inquiry")), 1);
    EXPECT_EQ(readFile(companyFolder(companyId) + QStringLiteral("Recover.txt")), QByteArray("C0001\r\nC0002\r\n"));
    EXPECT_EQ(readFile(companyFolder(companyId) + QStringLiteral("Printer/20261201.ndr")), QByteArray("printer notes"));
    EXPECT_TRUE(app().Log(1).lines().first().contains(QStringLiteral("Restore Completed Successfully from")));

    // The state before the restore is kept in an archive of its own that restores like any other.
    ASSERT_FALSE(restore.preRestoreArchive().isEmpty());
    EXPECT_TRUE(restore.preRestoreArchive().startsWith(companyFolder(companyId) + QStringLiteral("Backup/")));
    EXPECT_EQ(TRestore::refusal(restore.preRestoreArchive()), QString());
    ASSERT_TRUE(TRestore().RunRestore(restore.preRestoreArchive()));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM %1.\"Regt\" WHERE Control LIKE 'R%'").arg(schemaOf(companyId))).toInt(), 0);
    EXPECT_EQ(readFile(companyFolder(companyId) + QStringLiteral("Recover.txt")), QByteArray("C0009\r\n"));
    expectSoundDatabases();
}

TEST_F(BackupRestoreTest, AFailedBackupKeepsTheEarlierArchive)
{
    addRegistrations(companyId, 10);
    const QString target = archive(QStringLiteral("keep.zip"));
    ASSERT_TRUE(TBackup().RunBackup(target));
    const QByteArray first = readFile(target);
    // The staging folder cannot be made: the run fails before the archive is touched.
    QDir(app().TempPath()).removeRecursively();
    writeFile(app().TempPath().chopped(1), "a file where the folder should be");
    EXPECT_FALSE(TBackup().RunBackup(target));
    EXPECT_FALSE(prompt.said().isEmpty());
    // The earlier archive must be byte for byte as it was.
    EXPECT_EQ(readFile(target), first);
    // The newest log line must not report a completed backup.
    EXPECT_FALSE(app().Log(0).lines().first().contains(QStringLiteral("Completed")));
}

TEST_F(BackupRestoreTest, HostileArchivesAreRefusedWithNothingWritten)
{
    const QString good = QStringLiteral("DATA/Company %1/Recover.txt").arg(companyId);
    // Each case gives a label, the raw entries, whether to add a manifest, and a text that the
    // single prompt must contain.
    const struct {
        const char* label;
        QList<RawEntry> entries;
        bool manifest;
        const char* reason;
    } cases[] = {
        {"parent folder", {{QStringLiteral("../x"), "evil"}}, true, "a \".\", \"..\" or empty part"},
        {"parent inside", {{QStringLiteral("DATA/../../x"), "evil"}}, true, "a \".\", \"..\" or empty part"},
        {"absolute", {{QStringLiteral("/etc/x"), "evil"}}, true, "an absolute path"},
        {"drive letter", {{QStringLiteral("C:/x"), "evil"}}, true, "a drive letter"},
        {"backslash", {{QStringLiteral("DATA\\..\\x"), "evil"}}, true, "a backslash"},
        {"link", {{QStringLiteral("DATA/Company 1/Recover.txt"), "/etc/passwd", true}}, true, "a link"},
        {"outside the folders", {{QStringLiteral("LOGS/Backup.log"), "x"}}, true, "outside the data and company folders"},
        {"journal", {{QStringLiteral("DATA/raz.sqlite-wal"), "x"}}, true, "journal"},
        {"database as a plain file", {{QStringLiteral("DATA/raz.sqlite"), "SQLite format 3"}}, true, "unknown kind"},
        {"no manifest", {{good, "C1\r\n"}}, false, "no manifest.txt"},
    };
    // Every case reuses hostile.zip. writeRaw truncates it, so no case sees entries of an earlier
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = archive(QStringLiteral("hostile.zip"));
        writeRaw(path, c.entries, c.manifest);
        // Taken after the archive is written, so the archive itself is the same in both snapshots
        // and any other difference means the restore wrote something.
        const QStringList before = snapshotOfRoot();
        prompt.clear();
        EXPECT_FALSE(TRestore().RunRestore(path));
        // Exactly one message is expected per refused archive.
        ASSERT_EQ(prompt.said().size(), 1);
        EXPECT_TRUE(prompt.said().first().text.contains(QLatin1String(c.reason))) << prompt.said().first().text.toStdString();
        EXPECT_EQ(snapshotOfRoot(), before);
    }

    // Two entries of one name: the second name is patched over the first in the archive's bytes.
    const QString path = archive(QStringLiteral("twice.zip"));
    // libzip refuses to add a name that already exists, so the archive is built with two names of
    // equal length and the bytes are patched afterwards. The length stays 8, so every stored size
    // and offset remains valid.
    writeRaw(path, {{QStringLiteral("DATA/aaaa.txt"), "one"}, {QStringLiteral("DATA/bbbb.txt"), "two"}});
    QByteArray bytes = readFile(path);
    bytes.replace("bbbb.txt", "aaaa.txt");
    writeFile(path, bytes);
    const QStringList before = snapshotOfRoot();
    prompt.clear();
    EXPECT_FALSE(TRestore().RunRestore(path));
    ASSERT_FALSE(prompt.said().isEmpty());
    EXPECT_TRUE(prompt.said().first().text.contains(QStringLiteral("duplicate"))) << prompt.said().first().text.toStdString();
    EXPECT_EQ(snapshotOfRoot(), before);
    // The refusal comes before extraction, so not even the first copy of the name is written.
    EXPECT_FALSE(QFileInfo::exists(app().DataRoot() + QStringLiteral("DATA/aaaa.txt")));
}

TEST_F(BackupRestoreTest, ADamagedDatabaseInTheArchiveIsRefused)
{
    addRegistrations(companyId, 500);
    const QString path = archive(QStringLiteral("damaged.zip"));
    ASSERT_TRUE(TBackup().RunBackup(path));
    // Rewrite the archive with the company database's pages scrambled (same size, fresh CRC).
    const QString entry = QStringLiteral("DATA/Company %1/raz.sqlite").arg(companyId);
    const QString work = app().TempPath() + QStringLiteral("x.sqlite");
    {
        // The entry is extracted on its own, so only that entry changes when it is swapped back
        // in.
        ZipReader reader(path);
        for (int i = 0; i < reader.entries().size(); ++i)
            if (reader.entries()[i].name == entry)
                reader.extract(i, work);
    }
    QByteArray db = readFile(work);
    // The first 12288 bytes, three 4096-byte pages including the file header, and the last 4096
    // bytes stay as they are. Every seventh byte between them is overwritten, so the file still
    // opens but its content is corrupt.
    for (qint64 i = 4096 * 3; i < db.size() - 4096; i += 7)
        db[i] = char(0x5A);
    writeFile(work, db);
    {
        int error = 0;
        zip_t* z = zip_open(path.toUtf8().constData(), 0, &error);
        ASSERT_NE(z, nullptr);
        // Length -1 reads the whole work file. ZIP_FL_OVERWRITE replaces the existing entry, and
        // libzip computes the new CRC when the archive closes.
        zip_source_t* s = zip_source_file(z, work.toUtf8().constData(), 0, -1);
        ASSERT_GE(zip_file_add(z, entry.toUtf8().constData(), s, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const qint64 rows = count(companyId);
    prompt.clear();
    EXPECT_FALSE(TRestore().RunRestore(path));
    ASSERT_FALSE(prompt.said().isEmpty());
    EXPECT_TRUE(prompt.said().first().text.contains(QStringLiteral("fails its integrity check"))) << prompt.said().first().text.toStdString();
    // The refused restore must leave the company's row count unchanged.
    EXPECT_EQ(count(companyId), rows);
}

} // namespace
} // namespace raz::test

namespace raz::test {
namespace {

// Level 0 stores a file as it is (the snapshot a restore takes first is
// written so, for speed); any other level deflates. libzip would read a
// deflate level of 0 as its slowest.
TEST_F(BackupRestoreTest, LevelZeroStoresTheFileAsItIs)
{
    const QString file = archive(QStringLiteral("plain.txt"));
    // 200000 identical bytes compress very well, so the two entries differ clearly in stored size.
    writeFile(file, QByteArray(200000, 'a'));
    const QString path = archive(QStringLiteral("levels.zip"));
    {
        ZipWriter w(path);
        w.addFile(QStringLiteral("stored.txt"), file, 0);
        w.addFile(QStringLiteral("deflated.txt"), file, 6);
        w.commit();
    }
    int error = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr) << error;
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, "stored.txt", 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    // A stored entry keeps exactly the original size, while the deflated one must come in under
    // 10000 bytes.
    EXPECT_EQ(st.comp_size, 200000u);
    ASSERT_EQ(zip_stat(z, "deflated.txt", 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    EXPECT_LT(st.comp_size, 10000u);
    zip_close(z);
}

} // namespace
} // namespace raz::test
