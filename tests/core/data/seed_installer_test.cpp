/*
 * Exercises TSeedInstaller::install, which copies the shipped seed CSV files from a ship folder
 * into a TBLS folder and on later runs also copies newer seeds into an UPDATES folder. Each test
 * gets a fresh temporary root, places three shipped seeds with chosen modification times, and
 * calls install with the ship, TBLS and UPDATES paths. The returned list names the files installed
 * on that run. Whether a seed replaces an installed copy depends on file ages, so setAge
 * back-dates files relative to the current time.
 */
#include "data/seed_installer.h"
#include "support/temp_root.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace raz;
using namespace raz::test;

namespace {

class SeedInstallerTest : public ::testing::Test {
protected:
    TempRoot root;
    QString shipped() const { return root.file("ship"); }
    QString tbls() const { return root.file("TBLS"); }
    QString updates() const { return root.file("UPDATES"); }
    // Writes a shipped seed and back-dates it by ageSeconds, so a seed shipped with a smaller age
    // is newer than one written earlier with a larger age.
    void ship(const QString& name, const QByteArray& content, int ageSeconds)
    {
        root.write("ship/" + name, content);
        setAge("ship/" + name, ageSeconds);
    }
    void setAge(const QString& relative, int ageSeconds)
    {
        QFile f(root.file(relative));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // setFileTime needs an open handle; ReadWrite keeps the content just written.
        f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    }
    void SetUp() override
    {
        // The dictionary seed routes lookup to the TBLS alias and Owner to DATA; the second test
        // relies on that split to see which seeds also get an update copy.
        ship("ddTables.csv", "TableName,\"Table Idea\",Alias\nlookup,lookup.db,TBLS\nOwner,Owner.db,DATA\n", 100);
        ship("lookup.csv", "Code\nA\n", 100);
        ship("Owner.csv", "Name\nX\n", 100);
        // The .keep files make both target folders exist before install runs.
        root.write("UPDATES/.keep", "");
        root.write("TBLS/.keep", "");
    }
};

TEST_F(SeedInstallerTest, FirstInstallCopiesEverySeedAndNoUpdateFile)
{
    const QStringList installed = TSeedInstaller::install(shipped(), tbls(), updates());
    EXPECT_EQ(installed.join(' ').toStdString(), "Owner.csv ddTables.csv lookup.csv");
    EXPECT_EQ(root.read("TBLS/lookup.csv"), QByteArray("Code\nA\n"));
    // The installed copy keeps the shipped modification time, which later runs compare against.
    EXPECT_EQ(QFileInfo(root.file("TBLS/lookup.csv")).lastModified(), QFileInfo(root.file("ship/lookup.csv")).lastModified());
    EXPECT_FALSE(QFile::exists(root.file("UPDATES/lookup.csv")));
    // A second run with nothing newer installs nothing.
    EXPECT_TRUE(TSeedInstaller::install(shipped(), tbls(), updates()).isEmpty());
}

TEST_F(SeedInstallerTest, ANewerSeedReplacesTheInstalledOneAndUpdatesTablesFolderTables)
{
    TSeedInstaller::install(shipped(), tbls(), updates());
    // An age of 10 seconds makes these seeds newer than the copies installed from the
    // 100-second-old seeds.
    ship("lookup.csv", "Code\nA\nB\n", 10);
    ship("Owner.csv", "Name\nY\n", 10);
    ship("ddTables.csv", "TableName,\"Table Idea\",Alias\nlookup,lookup.db,TBLS\nOwner,Owner.db,DATA\n* new\n", 10);
    const QStringList installed = TSeedInstaller::install(shipped(), tbls(), updates());
    EXPECT_EQ(installed.join(' ').toStdString(), "Owner.csv ddTables.csv lookup.csv");
    EXPECT_EQ(root.read("TBLS/lookup.csv"), QByteArray("Code\nA\nB\n"));
    EXPECT_EQ(root.read("UPDATES/lookup.csv"), QByteArray("Code\nA\nB\n"));
    EXPECT_TRUE(QFile::exists(root.file("UPDATES/ddTables.csv")));
    // The dealer's own rows of data tables are never replaced by a seed.
    EXPECT_EQ(root.read("TBLS/Owner.csv"), QByteArray("Name\nY\n"));
    EXPECT_FALSE(QFile::exists(root.file("UPDATES/Owner.csv")));
}

TEST_F(SeedInstallerTest, ASeedChangedOnTheStationSinceIsKept)
{
    TSeedInstaller::install(shipped(), tbls(), updates());
    root.write("TBLS/lookup.csv", "Code\nLOCAL\n");
    // The station copy, edited 5 seconds ago, is newer than the shipped seed (50 seconds old), so
    // the next run leaves it alone.
    setAge("TBLS/lookup.csv", 5);
    ship("lookup.csv", "Code\nA\nB\n", 50);
    EXPECT_TRUE(TSeedInstaller::install(shipped(), tbls(), updates()).isEmpty());
    EXPECT_EQ(root.read("TBLS/lookup.csv"), QByteArray("Code\nLOCAL\n"));
}

} // namespace
