/*
 * Drives the log viewer dialog over an error log that holds two entries. A handler registered with
 * onNextModal reads the memo and presses a button before Execute returns. The tests check that
 * entries are listed newest first, that Exit keeps the log file while Clear deletes it, and that
 * Print with no printer saves a PDF and reports its path through the prompt.
 */
#include "gui/app/log_view_dialog.h"
#include "shell_fixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace raz;

namespace {
class LogViewerTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // One entry carries a location and one does not, so each of the two line endings checked
        // below appears once.
        app().LogError(QStringLiteral("first"), QStringLiteral("here"));
        app().LogError(QStringLiteral("second"));
    }
    QPushButton* button(QWidget* modal, const char* name) { return modal->findChild<QPushButton*>(QLatin1String(name)); }
};
} // namespace

TEST_F(LogViewerTest, ShowsTheLogNewestFirstAndExitKeepsIt)
{
    TLogViewDialog viewer(3);
    QString shown, caption;
    // The handler must be queued before Execute, since Execute only returns once the modal dialog
    // is closed.
    onNextModal([&](QWidget* modal) {
        shown = modal->findChild<QPlainTextEdit*>(QStringLiteral("memLog"))->toPlainText();
        caption = modal->windowTitle();
        EXPECT_EQ(button(modal, "btnClear")->toolTip(), QStringLiteral("Delete log information and close window"));
        QTest::mouseClick(button(modal, "btnExit"), Qt::LeftButton);
    });
    viewer.Execute();
    EXPECT_EQ(caption, QStringLiteral("Error Log"));
    const QStringList lines = shown.split('\n');
    // Two entries give exactly two lines. "second" was logged last and comes first.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("E  second")));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("\"first\" in here")));
    EXPECT_TRUE(QFile::exists(app().Log(3).FilePath()));
}

TEST_F(LogViewerTest, ClearDeletesTheFile)
{
    TLogViewDialog viewer(3);
    onNextModal([&](QWidget* modal) { QTest::mouseClick(button(modal, "btnClear"), Qt::LeftButton); });
    viewer.Execute();
    EXPECT_FALSE(QFile::exists(app().Log(3).FilePath()));
}

TEST_F(LogViewerTest, PrintWithoutAPrinterMakesAPdf)
{
    TLogViewDialog viewer(3);
    onNextModal([&](QWidget* modal) { QTest::mouseClick(button(modal, "btnPrint"), Qt::LeftButton); });
    viewer.Execute();
    const QString pdf = viewer.viewForm()->printedPdf();
    // When a default printer takes the job no PDF path is recorded, so the test is skipped instead
    // of failed.
    if (pdf.isEmpty())
        GTEST_SKIP() << "a default printer took the job";
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with the five bytes "%PDF-".
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_TRUE(prompt.saw(QStringLiteral("No printer is set up; the log was saved as ") + pdf));
}
