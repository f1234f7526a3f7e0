/*
 * Sends the request file's text as the "request" string of the service call and writes the
 * answer's "reply" string to the reply file. beforeCall removes any old reply file first, so one
 * left by an earlier call is not taken for this call's.
 */
#include "host/jex_params.h"

#include "app/raz_error.h"
#include "host/result_file.h"

#include <QFile>

namespace raz {

void TJEXParams::beforeCall()
{
    TWebServiceParams::beforeCall();
    m_replyWritten = false;
    ResultFile::remove(ReplyPath);
}

QJsonObject TJEXParams::serviceRequest() const
{
    QFile request(RequestPath);
    if (!request.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Cannot read the journal voucher %1: %2").arg(RequestPath, request.errorString()));
    return {{QStringLiteral("request"), QString::fromUtf8(request.readAll())}};
}

void TJEXParams::readServiceReply(const QJsonObject& reply)
{
    if (!reply.contains(QStringLiteral("reply")))
        return;
    ResultFile::write(ReplyPath, text(reply, QStringLiteral("reply")).toUtf8());
    m_replyWritten = true;
}

} // namespace raz
