/*
 * Builds the XML requests sent to the ADP DMS. Each request is a connection block followed by a
 * query block; setQuery selects a set and itemQuery fetches one item. Lines are joined with CR LF
 * and ended with ETX, the byte the reader waits for on the reply side.
 */
#include "accounting/adp_request.h"

#include <QStringList>

namespace raz::acct {

namespace {

QByteArray build(const AdpRequest::Connection& c, const QStringList& query)
{
    QStringList lines = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<eoapi:Request xmlns:eoapi=\"%1\" version=\"1.0\" ShowUnknownElementErrors=\"No\" TraceLevel=\"0\" "
                       "PreserveControlSequences=\"No\" EliminateNamespace=\"Yes\">")
            .arg(QLatin1String(AdpRequest::Namespace)),
        QStringLiteral("<Session>"),
        QStringLiteral("<Connection>"),
        QStringLiteral("<Product>") + c.product.toHtmlEscaped() + QStringLiteral("</Product>"),
        QStringLiteral("<Server>") + c.server.toHtmlEscaped() + QStringLiteral("</Server>"),
        QStringLiteral("<Password>") + c.password.toHtmlEscaped() + QStringLiteral("</Password>"),
        QStringLiteral("<Pooling>No</Pooling>"),
        QStringLiteral("</Connection>"),
    };
    lines += query;
    lines << QStringLiteral("</Session>") << QStringLiteral("</eoapi:Request>");
    // The final ETX byte follows the trailing CR LF, outside the UTF-8 text.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8() + '\x03';
}

QString element(const char* name, const QString& value)
{
    // Escaping here also covers the quotes that dealSelection puts around the number.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value.toHtmlEscaped());
}

} // namespace

QByteArray AdpRequest::setQuery(const Connection& c, const QString& object, const QString& group, const QString& selection)
{
    return build(c, {QStringLiteral("<GetSet>"), element("Object", object), element("Group", group),
                     element("Selection", selection), QStringLiteral("</GetSet>")});
}

QByteArray AdpRequest::itemQuery(const Connection& c, const QString& object, const QString& group, const QString& itemId)
{
    return build(c, {QStringLiteral("<Get>"), element("Object", object), element("Group", group), element("ItemId", itemId),
                     QStringLiteral("</Get>")});
}

QString AdpRequest::dealSelection(const QString& dealNumber)
{
    return QStringLiteral("WITH ID = \"") + dealNumber + QStringLiteral("\" ||1");
}

bool AdpRequest::isDealNumber(const QString& text)
{
    // Only 1 to 15 ASCII letters or digits pass: "AB12" is accepted and "AB-12" is refused. The
    // code check also refuses non-ASCII letters that isLetterOrNumber would allow.
    if (text.isEmpty() || text.size() > 15)
        return false;
    for (QChar c : text)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    return true;
}

} // namespace raz::acct
