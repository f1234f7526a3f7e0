#include "app/crash_guard.h"
#include "support/temp_root.h"

#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace raz;

namespace {

// Runs body in a child process and returns how it ended.
int inChild(const std::function<void()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

} // namespace

// A real fatal signal leaves a dump; the next start turns it into the enhanced
// report, and a second start finds nothing more to offer.
TEST(CrashGuardTest, FatalSignalLeavesAReportOfferedOnceAtTheNextStart)
{
    for (int sig : {SIGSEGV, SIGABRT}) {
        test::TempRoot root;
        const QString logs = root.file(QStringLiteral("LOGS"));
        const int status = inChild([&] {
            CrashGuard::install(logs);
            ::raise(sig);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "the program must still end on the signal";
        EXPECT_EQ(WTERMSIG(status), sig);
        ASSERT_TRUE(QFile::exists(CrashGuard::dumpPath(logs)));

        const QString message = CrashGuard::takeReport(logs);
        EXPECT_TRUE(message.startsWith(QStringLiteral("The program ended unexpectedly on SIG"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QLatin1Char('.')));
        const QString verbose = QString::fromUtf8(root.read(QStringLiteral("LOGS/Verbose_error.log")));
        EXPECT_TRUE(verbose.contains(message));
        EXPECT_TRUE(verbose.contains(QStringLiteral("Exception class: Fatal signal")));
        EXPECT_TRUE(verbose.contains(QStringLiteral("test_core_app"))) << "the stack names the crashed program";
        EXPECT_FALSE(QFile::exists(CrashGuard::dumpPath(logs)));
        EXPECT_TRUE(CrashGuard::takeReport(logs).isEmpty());
    }
}
