#pragma once

#include "adp_deal_desk.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace raz::testhost {

class HostStore;

// An ADP dealer system for training and tests: a plain TCP listener that
// reads XML requests ending with ETX (0x03) and answers each with an XML reply
// ending with ETX. It answers the accounting interface's user check and
// journal entries (StartWIP, TransWIP, ErrWIP, PostWIP) and, through
// AdpDealDesk, the deal recovery's "eoapi" requests. The settings
// "dms_groups", "dms_user_name" and the drill "dms_error" shape the answers.
class DmsStandIn : public QObject {
    Q_OBJECT
public:
    explicit DmsStandIn(HostStore& store, QObject* parent = nullptr);
    ~DmsStandIn() override;

    void listen(const QHostAddress& address, quint16 port);
    QHostAddress address() const;
    quint16 port() const;

    // The reply to one request (without the ETX); empty for no reply.
    QByteArray answer(const QByteArray& request);

private:
    void accept();
    void read(QTcpSocket* socket);

    HostStore& m_store;
    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
    qint64 m_nextEntry = 1;
    QHash<QString, int> m_entryErrors; // transaction ID -> errors of its lines
    AdpDealDesk m_deals;
};

} // namespace raz::testhost
