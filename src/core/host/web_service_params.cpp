/*
 * request() starts from the service's own members and adds the common values; takeReply reads the
 * common message and success flag, then hands the reply to the subclass. beforeCall clears both so
 * a stale answer is not read as the new one.
 */
#include "host/web_service_params.h"

#include <QJsonValue>
#include <QVariant>

namespace raz {

TWebServiceParams::~TWebServiceParams() = default;

QJsonObject TWebServiceParams::request() const
{
    QJsonObject r = serviceRequest();
    // The common keys go in last, so they replace any same-named key the service put in.
    r.insert(QStringLiteral("cmf"), CMF);
    r.insert(QStringLiteral("jurisdiction"), Jurisdiction);
    r.insert(QStringLiteral("user"), UserID);
    r.insert(QStringLiteral("token"), Token);
    r.insert(QStringLiteral("ticket"), Ticket);
    r.insert(QStringLiteral("product"), ProductIdent);
    r.insert(QStringLiteral("environment"), Environment);
    return r;
}

void TWebServiceParams::takeReply(const QJsonObject& reply)
{
    Message = text(reply, QStringLiteral("message"));
    // A reply without "message" text falls back to its "error" member.
    if (Message.isEmpty())
        Message = text(reply, QStringLiteral("error"));
    // A missing or non-boolean "success" reads as false.
    Success = reply.value(QStringLiteral("success")).toBool(false);
    readServiceReply(reply);
}

void TWebServiceParams::beforeCall()
{
    Message.clear();
    Success = false;
}

QString TWebServiceParams::text(const QJsonObject& reply, const QString& name)
{
    const QJsonValue v = reply.value(name);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return v.toVariant().toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Null, array, object and absent members all give empty text.
    return {};
}

} // namespace raz
