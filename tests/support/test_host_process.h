#pragma once

#include "host/host_link_settings.h"

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace raz::test {

// A real raz-testhost on a free loopback port, with its own data folder, for as
// long as the object lives. Settings are applied before it starts; users can be
// added while it runs.
class TestHostProcess {
public:
    struct Options {
        QMap<QString, QString> settings; // test-host settings ("pbkdf2_iterations" ...)
        bool demo = true;                // the demo company "DEMO01" and clerk "CLERK1"
        bool printer = false;            // the certificate printer stand-in on a free port too
        bool dms = false;                // the ADP DMS stand-in on a free port too

        // The demo host with a cheap password hash, so that sign-ons in tests are quick.
        static Options quickSignOn()
        {
            Options options;
            options.settings.insert(QStringLiteral("pbkdf2_iterations"), QStringLiteral("1000"));
            return options;
        }
    };

    // program: path of the raz-testhost executable (RAZ_BIN_DIR "/raz-testhost").
    TestHostProcess(const QString& program, const Options& options);
    ~TestHostProcess();
    TestHostProcess(const TestHostProcess&) = delete;
    TestHostProcess& operator=(const TestHostProcess&) = delete;

    quint16 port() const { return m_port; }
    // The certificate printer stand-in's port (0 when it was not started) and address.
    quint16 printerPort() const { return m_printerPort; }
    QString printerAddress() const { return QStringLiteral("127.0.0.1:%1").arg(m_printerPort); }
    // The ADP DMS stand-in's port (0 when it was not started).
    quint16 dmsPort() const { return m_dmsPort; }
    QString dataDir() const { return m_dir.path(); }
    QString certificatePath() const { return m_dir.filePath(QStringLiteral("certificate.pem")); }
    // Settings that make a host link talk to this host.
    HostLinkSettings linkSettings() const;

    // Runs "raz-testhost ARGS --data DIR" with the given standard input; throws
    // with its error output when it fails. Returns its standard output.
    QByteArray run(QStringList args, const QByteArray& input = {}) const;
    void addUser(const QString& cmf, const QString& user, const QString& displayName, const QString& password) const;
    void setSetting(const QString& name, const QString& value) const;
    // Lines of the outbox (codes sent to users and to support), tab-separated.
    QStringList outbox(const QString& cmf) const;

private:
    QString m_program;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    quint16 m_printerPort = 0;
    quint16 m_dmsPort = 0;
};

// Sets a test-host setting for the lifetime of the object, then puts back the
// value it had.
class ScopedHostSetting {
public:
    ScopedHostSetting(const TestHostProcess& host, QString name, const QString& value)
        : m_host(host), m_name(std::move(name)),
          m_previous(QString::fromUtf8(host.run({QStringLiteral("setting"), QStringLiteral("get"), m_name})).trimmed())
    {
        m_host.setSetting(m_name, value);
    }
    ~ScopedHostSetting() { m_host.setSetting(m_name, m_previous); }
    ScopedHostSetting(const ScopedHostSetting&) = delete;
    ScopedHostSetting& operator=(const ScopedHostSetting&) = delete;

private:
    const TestHostProcess& m_host;
    QString m_name;
    QString m_previous;
};

} // namespace raz::test
