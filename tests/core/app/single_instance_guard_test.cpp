/*
 * Checks the guard that allows one running instance per data root. The first guard acquires and a
 * later one with the same title and root fails, making the first emit raiseRequested. Different
 * roots yield different server names, and destroying the holder frees the name.
 */
#include "app/single_instance_guard.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace raz;

TEST(SingleInstanceGuardTest, ASecondStartAsksTheFirstToComeForward)
{
    test::TempRoot root;
    SingleInstanceGuard first(QStringLiteral("MOX Indiana RAZ"), root.path());
    ASSERT_TRUE(first.acquire());
    // The spy is made before the second guard starts, so the request it sends is not missed.
    QSignalSpy raised(&first, &SingleInstanceGuard::raiseRequested);

    SingleInstanceGuard second(QStringLiteral("MOX Indiana RAZ"), root.path());
    EXPECT_FALSE(second.acquire());
    // The request arrives through the event loop, which wait runs for up to 3000 ms.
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
        // Leaving this scope destroys the holder, after which the same title and root must be free
        // to acquire.
        SingleInstanceGuard first(QStringLiteral("T"), root.path());
        ASSERT_TRUE(first.acquire());
    }
    SingleInstanceGuard again(QStringLiteral("T"), root.path());
    EXPECT_TRUE(again.acquire());
}

TEST(SingleInstanceGuardTest, LockAndSocketLiveInTheUsersOwnRuntimeFolder)
{
    test::TempRoot root;
    SingleInstanceGuard guard(QStringLiteral("MOX Indiana RAZ"), root.path());
    ASSERT_TRUE(guard.acquire());
    const QFileInfo socket(guard.serverName());
    const QFileInfo lock(guard.serverName() + QStringLiteral(".lock"));
    EXPECT_TRUE(socket.exists()) << guard.serverName().toStdString();
    EXPECT_TRUE(lock.exists());
    // The socket's folder must not be the shared temporary folder, and that folder and the lock
    // file share one owner.
    EXPECT_NE(QFileInfo(socket.absolutePath()).canonicalFilePath(), QFileInfo(QDir::tempPath()).canonicalFilePath());
    const QFileInfo folder(socket.absolutePath());
    EXPECT_EQ(folder.ownerId(), lock.ownerId());
    // Nobody but the user may enter the folder, so nobody else can take the names first.
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
}
