#pragma once

#include <QJsonObject>
#include <QString>

namespace raz {

// What every web-service call carries besides its own request: the sign-on
// values, the environment and the proxy values, and what every service
// answers: a status and a message. One subclass per service adds its request
// and the values it reads back. Every value is a text, as the services take them.
//
// Status after a call: "0" done, "1" failed, "3" the service had nothing to do
// (its message says "INEFFECTIVE"). Success is set only from the service's
// answer, never by the caller.
class TWebServiceParams {
public:
    virtual ~TWebServiceParams();

    // Sign-on values. The password is kept for the call but never sent: the
    // services take the ticket (and the token) as proof of the sign-on.
    QString CMF;
    QString Jurisdiction;
    QString UserID;
    QString Password;
    QString Token;
    QString Ticket;
    QString ProductIdent;

    // "0" production, "1" test.
    QString Environment;
    // The proxy the call goes through: "1" in use, "0" not; the port in decimal.
    QString UseProxy = QStringLiteral("0");
    QString ProxyPort = QStringLiteral("0");
    QString ProxyServer;
    QString ProxyUser;
    QString ProxyPassword;

    // Seconds the call may take; empty: the host link's time-out.
    QString TimeOut;

    QString Status = QStringLiteral("0");
    QString Message;
    bool Success = false;

    // The request as sent: the sign-on values and the service's own members.
    QJsonObject request() const;
    // Takes a service's answer: the message, the success flag and the
    // service's own values.
    void takeReply(const QJsonObject& reply);

    // Readies a call: forgets the answer of an earlier one (and deletes
    // result files the service writes).
    virtual void beforeCall();

protected:
    // The members this service adds to the request.
    virtual QJsonObject serviceRequest() const = 0;
    // Reads this service's own values from its answer.
    virtual void readServiceReply(const QJsonObject& reply) = 0;

    // A text member of an answer; numbers and flags as their text.
    static QString text(const QJsonObject& reply, const QString& name);
};

} // namespace raz
