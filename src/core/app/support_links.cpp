/*
 * Builds support web addresses, with every user-supplied value percent-encoded before it goes into
 * a query.
 */
#include "app/support_links.h"

#include <QStringList>
#include <QUrl>

namespace raz::supportlinks {

QString queryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString liveChat(const QString& base, const QString& chatName, const QString& cmf)
{
    // The chat form's "+" stands for the blank between words, as a form query writes it.
    QStringList words = chatName.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (QString& w : words)
        w = queryValue(w);
    return base + QStringLiteral("/ChatNoSC/servlet/AppMain?__lFILE=LaunchNoSC.jsp&OriginalQueue=NA+DIV-MOX+SPT-")
        + QStringLiteral("IN") + QStringLiteral("+1+EN+CH&custName=") + words.join(QLatin1Char('+'))
        + QStringLiteral("&ChatNotAvailableURI=InternalChatNotAvailable.html&CRM=Dazodu&customerCMF=") + queryValue(cmf);
}

QString supportWeb(const QString& supportUrl, const QString& token)
{
    // With no address or no token, the address comes back unchanged.
    if (supportUrl.isEmpty() || token.isEmpty())
        return supportUrl;
    return supportUrl + QStringLiteral("&Token=") + queryValue(token);
}

} // namespace raz::supportlinks
