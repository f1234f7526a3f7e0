#include "support/cli_process.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace raz::test {

CliResult runCli(const QString& program, const QStringList& args, const QString& dataRoot, const QByteArray& input)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("RAZ_PASSWORD"));
    // Tests never reach a real printer: documents a command prints are saved
    // as PDF files, as on a machine without one.
    env.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/raz-test-cups.sock"));
    p.setProcessEnvironment(env);
    p.start(program, QStringList(args) << QStringLiteral("--data-root") << dataRoot);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("raz-cli did not finish within 60 seconds")};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace raz::test
