/*
 * Starts "raz-testhost serve" on port 0 with a temporary data folder, reads the ports it reports
 * on standard output, and stops it on destruction. Helper commands run as separate raz-testhost
 * processes over the same data folder, so the Options settings are written before the server
 * starts.
 */
#include "support/test_host_process.h"

#include <QDeadlineTimer>
#include <stdexcept>

namespace raz::test {

TestHostProcess::TestHostProcess(const QString& program, const Options& options) : m_program(program)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a folder for the test host");
    for (auto it = options.settings.cbegin(); it != options.settings.cend(); ++it)
        setSetting(it.key(), it.value());
    // Port 0 asks for a free port; the real one is read from the lines the host reports.
    QStringList args{QStringLiteral("serve"), QStringLiteral("--data"), m_dir.path(), QStringLiteral("--port"),
                     QStringLiteral("0")};
    if (options.demo)
        args << QStringLiteral("--demo");
    if (options.printer)
        args << QStringLiteral("--printer-port") << QStringLiteral("0");
    if (options.dms)
        args << QStringLiteral("--dms-port") << QStringLiteral("0");
    // Error output goes straight to the test's own stderr, leaving standard output for the report
    // lines.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(m_program, args);
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("cannot start " + m_program.toStdString());
    // The first line says where it listens: "listening 127.0.0.1:PORT"; each
    // extra listener follows with its name ("printer 127.0.0.1:PORT").
    QDeadlineTimer deadline(20000);
    // Waits for a whole line; throws when the 20-second deadline, shared by every line, runs out
    // or the process stops first.
    const auto nextLine = [&] {
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || m_process.state() != QProcess::Running
                || !m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
                throw std::runtime_error("raz-testhost did not report its port");
        }
        return m_process.readLine().trimmed();
    };
    const auto portOf = [](const QByteArray& line, const char* name) {
        const qsizetype colon = line.lastIndexOf(':');
        if (!line.startsWith(QByteArray(name) + ' ') || colon < 0)
            throw std::runtime_error("unexpected line from raz-testhost: " + line.toStdString());
        return static_cast<quint16>(line.mid(colon + 1).toUInt());
    };
    // Lines are read in a fixed order: listening, then printer, then dms, each only when
    // requested.
    m_port = portOf(nextLine(), "listening");
    if (options.printer)
        m_printerPort = portOf(nextLine(), "printer");
    if (options.dms)
        m_dmsPort = portOf(nextLine(), "dms");
}

TestHostProcess::~TestHostProcess()
{
    // Asks the host to stop, and kills it if it has not exited after 5 seconds.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

HostLinkSettings TestHostProcess::linkSettings() const
{
    HostLinkSettings s;
    s.address = QStringLiteral("127.0.0.1");
    s.port = m_port;
    s.certificatePath = certificatePath();
    s.timeoutSeconds = 10;
    return s;
}

// args is taken by value so --data can be appended; a timeout, crash or nonzero exit throws.
QByteArray TestHostProcess::run(QStringList args, const QByteArray& input) const
{
    args << QStringLiteral("--data") << m_dir.path();
    QProcess p;
    p.start(m_program, args);
    if (!p.waitForStarted(10000))
        throw std::runtime_error("cannot start " + m_program.toStdString());
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("raz-testhost " + args.join(QLatin1Char(' ')).toStdString() + " failed: "
                                 + p.readAllStandardError().toStdString());
    return p.readAllStandardOutput();
}

void TestHostProcess::addUser(const QString& cmf, const QString& user, const QString& displayName,
                              const QString& password) const
{
    // The password goes on standard input with a newline, not on the command line.
    run({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--cmf"), cmf, QStringLiteral("--user"), user,
         QStringLiteral("--name"), displayName},
        password.toUtf8() + '\n');
}

void TestHostProcess::setSetting(const QString& name, const QString& value) const
{
    run({QStringLiteral("setting"), QStringLiteral("set"), name, value});
}

QStringList TestHostProcess::outbox(const QString& cmf) const
{
    // Empty lines, the trailing one included, are dropped.
    return QString::fromUtf8(run({QStringLiteral("outbox"), QStringLiteral("--cmf"), cmf}))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace raz::test
