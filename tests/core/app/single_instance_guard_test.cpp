#include "app/single_instance_guard.h"
#include "support/temp_root.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace raz;

TEST(SingleInstanceGuardTest, ASecondStartAsksTheFirstToComeForward)
{
    test::TempRoot root;
    SingleInstanceGuard first(QStringLiteral("MOX Indiana RAZ"), root.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstanceGuard::raiseRequested);

    SingleInstanceGuard second(QStringLiteral("MOX Indiana RAZ"), root.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(raised.wait(3000));
}

TEST(SingleInstanceGuardTest, OtherDataRootsDoNotMeet)
{
    test::TempRoot a, b;
    SingleInstanceGuard first(QStringLiteral("MOX Indiana RAZ"), a.path());
    SingleInstanceGuard other(QStringLiteral("MOX Indiana RAZ"), b.path());
    EXPECT_NE(first.serverName(), other.serverName());
    EXPECT_TRUE(first.acquire());
    EXPECT_TRUE(other.acquire());
}

TEST(SingleInstanceGuardTest, TheGuardIsFreeAgainOnceTheFirstHasGone)
{
    test::TempRoot root;
    {
        SingleInstanceGuard first(QStringLiteral("T"), root.path());
        ASSERT_TRUE(first.acquire());
    }
    SingleInstanceGuard again(QStringLiteral("T"), root.path());
    EXPECT_TRUE(again.acquire());
}
