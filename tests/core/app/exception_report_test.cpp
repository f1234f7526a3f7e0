/*
 * Tests TExceptionReport: the full stop given to a message, the layout of the details text built
 * from a Source, and the framed, CRLF-ended records that appendTo adds to a log.
 */
#include "app/date_format.h"
#include "app/exception_report.h"
#include "support/temp_root.h"

#include <QRegularExpression>
#include <algorithm>

#include <gtest/gtest.h>

using namespace raz;

TEST(ExceptionReportTest, MessageGetsItsFinalFullStopOnce)
{
    // A full stop is added only when the message lacks one.
    EXPECT_EQ(TExceptionReport::messageText(QStringLiteral("Disk full")), QStringLiteral("Disk full."));
    EXPECT_EQ(TExceptionReport::messageText(QStringLiteral("Disk full.")), QStringLiteral("Disk full."));
}

TEST(ExceptionReportTest, DetailsNameClassPlaceAndSections)
{
    TExceptionReport::Source s;
    s.exceptionClass = QStringLiteral("RazError");
    s.stack = TExceptionReport::captureStack();
    s.activeControls = {QStringLiteral("QLineEdit \"edtUserID\""), QStringLiteral("TdlgLogin \"dlgLogin\"")};
    s.displayWidth = 1024;
    s.displayHeight = 768;
    s.displayDepth = 24;
    const QStringList lines = TExceptionReport::details(s, QDateTime(QDate(2024, 4, 12), QTime(9, 5, 0))).split('\n');
    EXPECT_EQ(lines.at(0), QStringLiteral("Exception class: RazError"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Exception address: ")));
    EXPECT_EQ(lines.at(2), TExceptionReport::Separator);
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("Stack list, generated ")));
    EXPECT_FALSE(s.stack.isEmpty());
    // These section headers may appear on any line, so each is looked for by prefix.
    for (const char* expected : {"System   : ", "Processor: ", "Display  : 1024x768 pixels, 24 bpp", "List of loaded modules:",
                                 "Active Controls hierarchy:"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(expected); }))
            << expected;
    EXPECT_TRUE(lines.contains(QStringLiteral("QLineEdit \"edtUserID\"")));
    EXPECT_EQ(lines.last(), TExceptionReport::Separator);

    s.threadName = QStringLiteral("worker");
    EXPECT_EQ(TExceptionReport::details(s, QDateTime::currentDateTime()).split('\n').at(1), QStringLiteral("Thread: worker"));
}

TEST(ExceptionReportTest, ReportsAreAppendedWithTheirHeaderAndCrlfLines)
{
    test::TempRoot root;
    const QString path = root.file("Verbose_error.log");
    const QDateTime when(QDate(2024, 4, 12), QTime(9, 5, 0));
    // Two appends go into one file, and the first detail line has trailing blanks that must be
    // trimmed.
    TExceptionReport::appendTo(path, QStringLiteral("First."), QStringLiteral("detail one   \nline two"), when);
    TExceptionReport::appendTo(path, QStringLiteral("Second."), QStringLiteral("x"), when);

    const QString text = QString::fromUtf8(root.read("Verbose_error.log"));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const QString rule(100, '=');
    EXPECT_EQ(lines.at(0), rule);
    EXPECT_EQ(lines.at(1), QStringLiteral("= ") + formatDateTime(when).leftJustified(96) + QStringLiteral(" ="));
    EXPECT_EQ(lines.at(1).size(), 100);
    EXPECT_EQ(lines.at(2), rule);
    EXPECT_EQ(lines.at(3), QStringLiteral("First."));
    EXPECT_EQ(lines.at(4), QStringLiteral("detail one")); // trailing blanks go
    EXPECT_EQ(lines.at(5), QStringLiteral("line two"));
    EXPECT_EQ(lines.at(6), QString()); // the blank line before the next report
    EXPECT_EQ(lines.at(7), rule);
    EXPECT_EQ(lines.at(10), QStringLiteral("Second."));
    // Every LF in the file must follow a CR.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}
