/*
 * Runs the raz-cli binary as a separate process against a data root in a temporary folder and
 * checks what it prints, its exit code and the files it leaves. The scan test points SANE at a
 * test backend through SANE_CONFIG_DIR and checks several things: pages land as PNG files in the
 * control number's image folder, blank feeder sheets are dropped, and an unknown device ends with
 * exit code 1. The host fixture saves link settings before each test. Its test checks that
 * documents save reports the saved files, marks the registration and names a file that cannot be
 * read.
 */
#include "doc_imaging_fixture.h"

#include "imaging/image_folder.h"
#include "support/cli_process.h"
#include "support/sane_test_backend.h"

#include <QDir>
#include <QImageReader>

namespace raz::test {
namespace {

// Runs raz-cli with SANE pointed at a test backend of its own.
CliResult scanWith(const SaneTestBackend& backend, const QStringList& args, const QString& dataRoot)
{
    // The old value is kept so it can be put back after the run, or later tests in this process
    // would still read this backend's configuration.
    const QByteArray previous = qgetenv("SANE_CONFIG_DIR");
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(backend.path()));
    // The variable is set only around this call, so the process started here is the one that reads
    // the test backend's configuration.
    const CliResult r = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, dataRoot);
    qputenv("SANE_CONFIG_DIR", previous);
    return r;
}

TEST(ImagingCli, ScanPutsThePagesInTheImageFolderAndDropsBlankOnes)
{
    TempRoot root;
    // Index 6 holds the device name; the unknown-device case below swaps only that entry and keeps
    // the rest of the command.
    const QStringList args{QStringLiteral("scan"), QStringLiteral("--cmf"), QStringLiteral("DEMO01"),
                           QStringLiteral("--control"), QStringLiteral("C100"), QStringLiteral("--device"),
                           QStringLiteral("test:0"), QStringLiteral("--pages"), QStringLiteral("4")};
    const SaneTestBackend grid("Grid");
    const CliResult scanned = scanWith(grid, args, root.path());
    ASSERT_EQ(scanned.exitCode, 0) << scanned.err.toStdString();
    const QStringList lines = scanned.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Five lines: one per page for the four pages asked for, then the summary line.
    ASSERT_EQ(lines.size(), 5) << scanned.out.toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("4 page(s) scanned at 200 dpi"));
    const QDir folder(ImageFolder::path(root.path(), QStringLiteral("C100")));
    // Sorting by name makes the file order match the printed order, because the page names grow
    // with the time they were made.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Each page line starts with the file's name and a tab, so the printed list can be matched
        // one to one with the folder.
        EXPECT_TRUE(lines[i].startsWith(files[i] + QLatin1Char('\t'))) << lines[i].toStdString();
        QImageReader page(folder.filePath(files[i]));
        EXPECT_EQ(page.format(), QByteArray("png"));
        // Letter paper is 8.5 inches wide: 8.5 × 200 = 1700 pixels; the tolerance of 3 allows for
        // the device rounding the scan area.
        EXPECT_NEAR(page.size().width(), 1700, 3); // letter width at 200 dpi
    }

    // White sheets from the feeder are all blank: nothing is kept.
    const SaneTestBackend white("Solid white");
    const CliResult blank = scanWith(white, args, root.path());
    ASSERT_EQ(blank.exitCode, 0) << blank.err.toStdString();
    // The whole output is the single summary line; no page line is printed when every page is
    // dropped.
    EXPECT_EQ(blank.out, QStringLiteral("0 page(s) scanned at 200 dpi, 4 blank page(s) dropped\n"));
    // Still the four files from the first scan: a batch of blank pages adds nothing and removes
    // nothing already in the folder.
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 4);

    // An unknown device: the user is told, nothing is scanned.
    QStringList other = args;
    // Replaces "test:0" with a device name the test backend does not list.
    other[6] = QStringLiteral("test:9");
    const CliResult missing = scanWith(grid, other, root.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("No scanning device connected"))) << missing.err.toStdString();
}

// Host-backed fixture whose link settings are written out before each test runs the CLI.
class ImagingCliHost : public DocImagingHostTest {
protected:
    void SetUp() override
    {
        DocImagingHostTest::SetUp();
        // Runs after the base SetUp, which provides the host whose link settings are saved here.
        host().linkSettings().save();
    }
};

TEST_F(ImagingCliHost, DocumentsSaveSendsTheFilesAndMarksTheRecord)
{
    const QString control = acceptedRegistration();
    const QString a = appRoot->file(QStringLiteral("title.png")), b = appRoot->file(QStringLiteral("odometer.jpg"));
    ASSERT_TRUE(page(1).save(a, "PNG"));
    ASSERT_TRUE(page(2).save(b, "JPEG"));
    // The password goes to the child on standard input, ended by a newline, as an interactive user
    // would type it.
    const CliResult r = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                               {QStringLiteral("documents"), QStringLiteral("save"), QStringLiteral("--cmf"),
                                QString::fromLatin1(Cmf), QStringLiteral("--user"), user, QStringLiteral("--control"), control,
                                QStringLiteral("--code"), QStringLiteral("misc1"), a, b},
                               appRoot->path(), Password.toUtf8() + '\n');
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(TDocImaging::SavedText)) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    // The code was given as "misc1" and is reported upper-cased as MISC1 on the second output
    // line.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\tMISC1\tBDL"))) << lines[1].toStdString();
    // The registration's MOX4 field records that its documents were saved.
    EXPECT_EQ(regtField(control, "MOX4"), QStringLiteral("SAVED"));
    // The host's document list holds the control number between tabs, so a control that is only
    // part of a longer one does not match.
    EXPECT_TRUE(hostDocuments().contains(QStringLiteral("\t%1\t").arg(control))) << hostDocuments().toStdString();

    // The only file named does not exist; the run must fail with exit code 1 and say which file it
    // was.
    const CliResult bad = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                                 {QStringLiteral("documents"), QStringLiteral("save"), QStringLiteral("--cmf"),
                                  QString::fromLatin1(Cmf), QStringLiteral("--user"), user, QStringLiteral("--control"),
                                  control, QStringLiteral("--code"), QStringLiteral("MISC1"), appRoot->file(QStringLiteral("nothing.png"))},
                                 appRoot->path(), Password.toUtf8() + '\n');
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("nothing.png"))) << bad.err.toStdString();
}

} // namespace
} // namespace raz::test
