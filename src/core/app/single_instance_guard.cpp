#include "app/single_instance_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <unistd.h>

namespace raz {

namespace {
const QByteArray RaiseRequest = QByteArrayLiteral("show\n");
// How long a later start waits for the first one to start listening.
constexpr int ConnectWaitMs = 3000;
} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& title, const QString& dataRoot, QObject* parent)
    : QObject(parent), m_name(nameFor(title, dataRoot))
{
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::runtimeFolder()
{
    // $XDG_RUNTIME_DIR, else a folder Qt makes for this user alone (mode 0700);
    // the shared temporary folder would let another user take the names first.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral(".raz-runtime"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString SingleInstanceGuard::nameFor(const QString& title, const QString& dataRoot)
{
    const QString root = QDir::cleanPath(QDir(dataRoot).absolutePath());
    const QByteArray digest =
        QCryptographicHash::hash((title + QLatin1Char('\n') + root).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(runtimeFolder())
        .filePath(QStringLiteral("raz-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest.left(16))));
}

bool SingleInstanceGuard::acquire()
{
    m_lock = std::make_unique<QLockFile>(m_name + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // only a dead holder makes the lock stale
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        signalFirst();
        return false;
    }
    // We hold the lock: any socket of that name is left over from a crashed run.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::onConnection);
    m_server->listen(m_name);
    return true;
}

bool SingleInstanceGuard::signalFirst() const
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ConnectWaitMs) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(500)) {
            socket.write(RaiseRequest);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return true;
        }
        // The first start holds the lock but may not be listening yet.
        QThread::msleep(50);
    }
    return false;
}

void SingleInstanceGuard::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(RaiseRequest.trimmed()))
                Q_EMIT raiseRequested();
        });
    }
}

} // namespace raz
