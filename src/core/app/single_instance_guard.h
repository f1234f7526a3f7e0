#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace raz {

// One running client per user and data root. The first start holds a lock file
// and listens on a local socket; a later start finds the lock taken, asks the
// first one (through the socket) to bring its window forward and ends.
// The name carries the user and a digest of the data root, so parallel test
// runs on their own data roots never meet. Lock and socket live in the user's
// runtime folder, which no other user can write to.
class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    SingleInstanceGuard(const QString& title, const QString& dataRoot, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this process is the first: it then keeps listening. False when
    // another process holds the guard; it has been asked to come forward.
    bool acquire();

    // The socket's full path; the lock file is the same path + ".lock".
    const QString& serverName() const { return m_name; }

    static QString nameFor(const QString& title, const QString& dataRoot);
    // The user's runtime folder (made owner-only when it is not).
    static QString runtimeFolder();

Q_SIGNALS:
    // A later start asked this process to show its window.
    void raiseRequested();

private:
    bool signalFirst() const;
    void onConnection();

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace raz
