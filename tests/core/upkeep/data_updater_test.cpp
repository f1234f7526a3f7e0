/*
 * Tests TMoxDataUpdater, which fetches lookup-table files from the test host and installs them
 * into the tbls schema, logging each step to the overnight log. SetUp copies the host's files into
 * a temporary folder, gives each the same modification time, and points the host's files_folder
 * setting there. A test can then edit, re-date, cut short or hide single files. TearDown clears
 * the folder and fault settings. run() performs one update and returns the file types it
 * installed, in order. rows() and logged() read the results back.
 */
#include "core/host/transmission_fixture.h"

#include "app/log_file.h"
#include "upkeep/mox_data_updater.h"

#include <QDirIterator>

namespace raz::test {
namespace {

// The lookup tables brought up to date from the test host's file server.
class DataUpdaterTest : public TransmissionTest {
protected:
    void SetUp() override
    {
        TransmissionTest::SetUp();
        // The host serves a copy of the shipped files that the test may change.
        const QString shipped = QStringLiteral(RAZ_BIN_DIR "/data/testhost/files");
        QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // mid() keeps the part after the shipped root, for example
            // "/RAZ/test/IN_MOXFiles.ini", and appends it to the temporary folder.
            const QString to = files.path() + from.mid(shipped.size());
            QDir().mkpath(QFileInfo(to).absolutePath());
            ASSERT_TRUE(QFile::copy(from, to));
            // Every file starts with one fixed time. Setting a later time on one file afterwards
            // makes only that file newer than the installed copy.
            setTime(to, QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC));
        }
        host().setSetting(QStringLiteral("files_folder"), files.path());
        log.setLogFileRoot(app().LogsPath());
    }
    void TearDown() override
    {
        // Clears the served folder and both injected faults, so the next test starts from the
        // host's defaults.
        host().setSetting(QStringLiteral("files_folder"), QString());
        host().setSetting(QStringLiteral("file_truncated"), QString());
        host().setSetting(QStringLiteral("file_missing"), QString());
        TransmissionTest::TearDown();
    }
    // An ASSERT here returns only from this helper, not from the calling test.
    static void setTime(const QString& path, const QDateTime& when)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // served() gives the path of a file as the host serves it, under RAZ/test/ of the temporary
    // folder.
    QString served(const QString& name) const { return files.path() + QStringLiteral("/RAZ/test/") + name; }
    QStringList run(bool all = false)
    {
        TMoxDataUpdater updater(*link, log);
        // The flag is set before Execute. It is false by default, and only the later calls below
        // pass true.
        updater.setOverrideFileDateTimeComparison(all);
        updater.Execute();
        QStringList out;
        for (const TMoxFileInfo& i : updater.installed())
            out << i.fileType;
        return out;
    }
    qint64 rows(const char* table)
    {
        // Counts rows of a table in the tbls schema.
        return TDatabase::instance().scalar(QStringLiteral("SELECT count(*) FROM tbls.\"%1\"").arg(QLatin1String(table))).toLongLong();
    }
    bool logged(const QString& text) const
    {
        for (const QString& line : log.lines())
            if (line.contains(text))
                return true;
        return false;
    }

    QTemporaryDir files;
    TLogFile log{QStringLiteral("Overnight Log"), QStringLiteral("OvrNight.Log")};
};

TEST_F(DataUpdaterTest, NewFilesInstallUnchangedOnesAreSkippedAndACutFileLeavesItsTable)
{
    // The first run installs all three tables in this order.
    EXPECT_EQ(run(), (QStringList{QStringLiteral("PlateTypes"), QStringLiteral("Fees"), QStringLiteral("ZURCustomers")}))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows("PlateTypes"), 16);
    EXPECT_EQ(rows("Fees"), 10);
    // Four dealers of the file are marked deleted; the rest get row numbers 1 to 200.
    EXPECT_EQ(rows("ZURCustomers"), 200);
    EXPECT_EQ(TDatabase::instance().scalar(QStringLiteral("SELECT max(Id) FROM tbls.\"ZURCustomers\"")).toInt(), 200);
    EXPECT_EQ(TDatabase::instance().scalar(QStringLiteral("SELECT Amount FROM tbls.\"Fees\" WHERE FeeDescription = 'Excise tax'")).toDouble(),
              154.0);
    EXPECT_TRUE(logged(QStringLiteral("Installed new PlateTypes table containing 16 rows.")));
    EXPECT_TRUE(QFileInfo::exists(app().UpdatesPath() + QStringLiteral("IN_PlateTypes.txt")));

    // A second run with unchanged file times installs nothing.
    EXPECT_TRUE(run().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("No update necessary for the Fees table.")));

    // A newer plate file with one more row; a newer fee file that arrives cut short.
    {
        QFile f(served(QStringLiteral("Tables/IN_PlateTypes.txt")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Appends one fixed-width row. A negative width in QString::arg pads on the right, so "ZZ"
        // becomes "ZZ" plus four spaces, the description fills 40 characters and the flag fills 5.
        f.write(QStringLiteral("%1%2%3\r\n").arg(QStringLiteral("ZZ"), -6).arg(QStringLiteral("ZOO"), -40).arg(QStringLiteral("TRUE"), -5).toLatin1());
    }
    const QDateTime later(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC);
    setTime(served(QStringLiteral("Tables/IN_PlateTypes.txt")), later);
    setTime(served(QStringLiteral("Tables/IN_Fees.txt")), later);
    // With this row gone, Fees holds 9 rows. It stays at 9 while the cut file fails, and returns
    // to 10 only when the full file installs again.
    TDatabase::instance().exec(QStringLiteral("DELETE FROM tbls.\"Fees\" WHERE FeeDescription = 'Late penalty'"));
    // The host now cuts IN_Fees.txt short, while IN_PlateTypes.txt arrives whole.
    host().setSetting(QStringLiteral("file_truncated"), QStringLiteral("IN_Fees.txt"));
    EXPECT_EQ(run(), QStringList{QStringLiteral("PlateTypes")});
    EXPECT_EQ(rows("PlateTypes"), 17);
    EXPECT_EQ(rows("Fees"), 9);
    EXPECT_TRUE(logged(QStringLiteral("An error occurred while attempting to perform file management tasks for the new Fees table.")));
    // Replacing the plate file leaves exactly one IN_PlateTypes.old* copy in the updates folder.
    EXPECT_EQ(QDir(app().UpdatesPath()).entryList({QStringLiteral("IN_PlateTypes.old*")}).size(), 1);

    // A file the server does not have.
    host().setSetting(QStringLiteral("file_truncated"), QString());
    // The cut is cleared and ZURCustomers' file is hidden instead. Its error is logged, and the
    // Fees count shows the full fee file installed again.
    host().setSetting(QStringLiteral("file_missing"), QStringLiteral("IN_ZURCustomers.tbl"));
    run(true);
    EXPECT_TRUE(logged(QStringLiteral("Error determining location of source file for ZURCustomers table.")));
    EXPECT_EQ(rows("Fees"), 10);
}

TEST_F(DataUpdaterTest, ADescriptionNamingOtherTablesOrFoldersIsRefused)
{
    // Installs every table once, so a local description exists with PlateTypes at version 3.
    ASSERT_FALSE(run().isEmpty());
    const QString description = served(QStringLiteral("IN_MOXFiles.ini"));
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"DataModuleTableName", "Company.db"}, {"TargetFilePath", "../../LOGS"}, {"SourceFilePath", "../../etc/"},
                 {"TargetFileName", "../raz.sqlite"}};
    // Each case raises the served version, to 11, 12, 13 and then 14, and sets one bad key
    // alongside it.
    int version = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TMoxIniFile server(description);
        server.writeText(QStringLiteral("Version"), QString::number(++version), QStringLiteral("PlateTypes"));
        server.writeText(QString::fromLatin1(c.key), QString::fromLatin1(c.value), QStringLiteral("PlateTypes"));
        run(true);
        EXPECT_TRUE(logged(QStringLiteral("Error initializing new PlateTypes table. The server's description is refused")));
        TMoxIniFile local(app().TblsPath() + QStringLiteral("IN_MOXFiles.ini"));
        // The local description still says version 3, so a refused description is not copied over
        // the installed one.
        EXPECT_EQ(local.readText(QStringLiteral("Version"), QString(), QStringLiteral("PlateTypes")), QStringLiteral("3"));
        // Puts the key back to its shipped value, read from the build tree's copy, so each later
        // case has only its own bad key.
        server.writeText(QString::fromLatin1(c.key),
                         TMoxIniFile(QStringLiteral(RAZ_BIN_DIR "/data/testhost/files/RAZ/test/IN_MOXFiles.ini"), true)
                             .readText(QString::fromLatin1(c.key), QString(), QStringLiteral("PlateTypes")),
                         QStringLiteral("PlateTypes"));
    }
    // After all four refusals, the table still holds the 16 rows of the first install.
    EXPECT_EQ(rows("PlateTypes"), 16);
}

} // namespace
} // namespace raz::test
