/*
 * Sends a deal-import request and stores the reply's two lists as text files in the working
 * folder. beforeCall deletes both files first. readServiceReply writes each file only when its
 * list is present in the reply, so a missing list leaves no file rather than an old one. A list
 * may arrive as an array of texts, written one per CRLF-terminated line, or as one text, written
 * unchanged.
 */
#include "host/cis_params.h"

#include "host/result_file.h"

#include <QDir>
#include <QJsonArray>

namespace raz {

namespace {

// A list member as lines: an array of texts, or one text as it stands.
QByteArray lines(const QJsonValue& value)
{
    // A single text is written as is, with no line break added; any other non-array value gives an
    // empty array, and so an empty file.
    if (value.isString())
        return value.toString().toUtf8();
    QByteArray out;
    for (const QJsonValue& line : value.toArray())
        out += line.toString().toUtf8() + "\r\n";
    return out;
}

} // namespace

TCISParams::TCISParams(QString workFolder) : m_workFolder(std::move(workFolder))
{
    TimeOut = QStringLiteral("15");
}

QString TCISParams::resultListPath() const
{
    // The fixed file name is joined onto the folder given at construction.
    return QDir(m_workFolder).filePath(ResultListFileName);
}

QString TCISParams::messageListPath() const
{
    return QDir(m_workFolder).filePath(MessageListFileName);
}

void TCISParams::beforeCall()
{
    TWebServiceParams::beforeCall();
    // Removed before the call so that readers never take the files of an earlier import for this
    // one's answer.
    ResultFile::remove(resultListPath());
    ResultFile::remove(messageListPath());
}

QJsonObject TCISParams::serviceRequest() const
{
    return {{QStringLiteral("showXML"), ShowXML},
            {QStringLiteral("timeOut"), TimeOut},
            {QStringLiteral("dms"), DMSKind},
            {QStringLiteral("enterpriseId"), EnterpriseID},
            {QStringLiteral("storeId"), StoreID},
            {QStringLiteral("source"), Source},
            {QStringLiteral("direct"), Direct},
            {QStringLiteral("numbers"), Numbers},
            {QStringLiteral("searchField"), SearchField}};
}

void TCISParams::readServiceReply(const QJsonObject& reply)
{
    // The key's presence decides the write, so an empty list still produces an empty file.
    if (reply.contains(QStringLiteral("resultList")))
        ResultFile::write(resultListPath(), lines(reply.value(QStringLiteral("resultList"))));
    if (reply.contains(QStringLiteral("messageList")))
        ResultFile::write(messageListPath(), lines(reply.value(QStringLiteral("messageList"))));
}

} // namespace raz
