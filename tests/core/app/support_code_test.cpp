/*
 * Tests the daily support code. supportCode turns a key, a day and a user ID into four digits.
 * Under a fixed clock, TSupportPassword accepts only today's code for the user and stops after a
 * set number of wrong tries. The test host program prints the code the client accepts, from the
 * shipped key or from its own stored setting.
 */
#include "app/clock.h"
#include "app/support_code.h"
#include "support/app_root.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace raz;

namespace {

// A fixed key so the codes are the same on every run.
const QByteArray Key = QByteArrayLiteral("support-test-key");

TEST(SupportCode, FourDigitsThatDependOnKeyDayAndUser)
{
    const QDate day(2026, 3, 14);
    const QString code = supportCode(Key, day, QStringLiteral("CLERK1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{4}$")).match(code).hasMatch()) << code.toStdString();
    // The user ID is compared as the login stores it: trimmed, upper case.
    EXPECT_EQ(code, supportCode(Key, day, QStringLiteral(" clerk1 ")));

    // Over many users and days the codes spread; none of the inputs is ignored.
    int sameForOtherUser = 0, sameNextDay = 0, sameOtherKey = 0;
    // Each of 200 rounds changes one input at a time. If codes spread like uniform four-digit
    // values, about 0.02 matches would be expected over 200 rounds, so reaching 5 means an input
    // barely affects the code.
    for (int i = 0; i < 200; ++i) {
        const QString user = QStringLiteral("USER%1").arg(i);
        const QDate d = day.addDays(i);
        const QString c = supportCode(Key, d, user);
        sameForOtherUser += c == supportCode(Key, d, user + QLatin1Char('X'));
        sameNextDay += c == supportCode(Key, d.addDays(1), user);
        sameOtherKey += c == supportCode(Key + 'x', d, user);
    }
    EXPECT_LT(sameForOtherUser, 5);
    EXPECT_LT(sameNextDay, 5);
    EXPECT_LT(sameOtherKey, 5);
}

TEST(SupportPassword, AcceptsTodaysCodeOnlyAndLimitsTries)
{
    const QDateTime now(QDate(2026, 5, 2), QTime(10, 0));
    ScopedClock clock(now);
    const QString today = supportCode(Key, now.date(), QStringLiteral("CLERK1"));
    const QString yesterday = supportCode(Key, now.date().addDays(-1), QStringLiteral("CLERK1"));
    // The cases below can tell today from yesterday only if the two codes differ.
    ASSERT_NE(today, yesterday);

    struct Case {
        QString entry;
        bool right;
    };
    const Case cases[] = {
        {today, true},
        {QString::number(today.toInt()), true}, // leading zeros may be left out
        {yesterday, false},                      // an expired code
        {today + QLatin1Char('0'), false},
        {QStringLiteral("12a4"), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        // A fresh object per case keeps wrong entries from using up the tries of later cases. The
        // user is given in lower case and still matches.
        TSupportPassword password(Key);
        const auto result = password.check(QStringLiteral("clerk1"), c.entry);
        EXPECT_EQ(result == TSupportPassword::Check::Accepted, c.right) << c.entry.toStdString();
    }

    TSupportPassword password(Key);
    EXPECT_EQ(password.check(QStringLiteral("CLERK1"), yesterday), TSupportPassword::Check::Wrong);
    // Two wrong entries report Wrong and the third reports Exhausted, so the limit is reached on
    // the third try.
    EXPECT_EQ(password.check(QStringLiteral("CLERK1"), QStringLiteral("1")), TSupportPassword::Check::Wrong);
    EXPECT_EQ(password.check(QStringLiteral("CLERK1"), QStringLiteral("2")), TSupportPassword::Check::Exhausted);
    // Once the tries are used up even the right code is refused.
    EXPECT_EQ(password.check(QStringLiteral("CLERK1"), today), TSupportPassword::Check::Exhausted);

    // Without a key nothing is accepted.
    TSupportPassword keyless{QByteArray()};
    EXPECT_EQ(keyless.check(QStringLiteral("CLERK1"), supportCode(QByteArray(), now.date(), QStringLiteral("CLERK1"))),
              TSupportPassword::Check::Wrong);
}

// Support's tool (the test host) and the client read the same shipped key, so
// the code support reads out is the one the client accepts.
TEST(SupportPassword, TestHostTellsTheCodeTheClientAccepts)
{
    test::AppRoot root;
    const QString key = TSupportPassword::projectKey();
    ASSERT_FALSE(key.isEmpty());
    QTemporaryDir hostData;
    // Runs the host's support-code command for user clerk1 over its own data folder, waits up to
    // 30 s and returns its trimmed standard output.
    const auto run = [&](const QStringList& extra) {
        QProcess p;
        p.start(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"),
                QStringList{QStringLiteral("support-code"), QStringLiteral("--data"), hostData.path(),
                            QStringLiteral("--user"), QStringLiteral("clerk1")} + extra);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    const QDate day(2026, 7, 4);
    const QString told = run({QStringLiteral("--date"), QStringLiteral("2026-07-04")});
    // The host upper-cases the user, so its code equals supportCode for CLERK1 on that day under
    // the project key.
    EXPECT_EQ(told, supportCode(key.toUtf8(), day, QStringLiteral("CLERK1")));

    // The client checks against the clock's day, so the clock is fixed to the day the host was
    // given.
    ScopedClock clock(QDateTime(day, QTime(9, 30)));
    TSupportPassword client = TSupportPassword::fromProject();
    EXPECT_EQ(client.check(QStringLiteral("CLERK1"), told), TSupportPassword::Check::Accepted);

    // The host's own setting, when set, replaces the shipped key.
    QProcess set;
    set.start(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"),
              {QStringLiteral("setting"), QStringLiteral("set"), QStringLiteral("support_code_key"), QStringLiteral("other"),
               QStringLiteral("--data"), hostData.path()});
    ASSERT_TRUE(set.waitForFinished(30000));
    ASSERT_EQ(set.exitCode(), 0);
    EXPECT_EQ(run({QStringLiteral("--date"), QStringLiteral("2026-07-04")}),
              supportCode(QByteArrayLiteral("other"), day, QStringLiteral("CLERK1")));

    // A date not in year-month-day form must make the host exit with a nonzero code.
    QProcess bad;
    bad.start(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"),
              {QStringLiteral("support-code"), QStringLiteral("--data"), hostData.path(), QStringLiteral("--user"),
               QStringLiteral("X"), QStringLiteral("--date"), QStringLiteral("07/04/2026")});
    ASSERT_TRUE(bad.waitForFinished(30000));
    EXPECT_NE(bad.exitCode(), 0);
}

} // namespace
