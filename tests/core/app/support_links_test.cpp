/*
 * Checks that the support link builders percent-encode every value they put in a query, so
 * reserved characters in a name, CMF code or token cannot add, end or change parameters.
 */
#include "app/support_links.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace raz;

TEST(SupportLinks, EveryParameterOfTheLiveChatLinkKeepsItsValue)
{
    // A CMF code or a name holding the characters that end a query value must
    // not add, end or change a parameter.
    const QString url = supportlinks::liveChat(QStringLiteral("https://chat.example"), QStringLiteral("Mary+Ann+O&x=1"),
                                               QStringLiteral("AB&CRM=X#1+2"));
    const QUrl parsed(url);
    ASSERT_TRUE(parsed.isValid()) << url.toStdString();
    // A bare '#' in the CMF code would start a fragment and cut off the rest of the query.
    EXPECT_TRUE(parsed.fragment().isEmpty()) << url.toStdString();
    const QUrlQuery query(parsed);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("customerCMF"), QUrl::FullyDecoded), QStringLiteral("AB&CRM=X#1+2"));
    // The CRM parameter is set by the builder, so the "CRM=X" inside the CMF code must not add a
    // second value.
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("CRM")), QStringList{QStringLiteral("Dazodu")});
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("x")));
    // The blanks between the name's words travel as "+".
    EXPECT_TRUE(url.contains(QStringLiteral("&custName=Mary+Ann+O%26x%3D1&"))) << url.toStdString();
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://chat.example/ChatNoSC/servlet/AppMain?__lFILE=LaunchNoSC.jsp"
                                              "&OriginalQueue=NA+DIV-MOX+SPT-IN+1+EN+CH&custName=")));

    // supportWeb appends Token with '&' to a URL that already has a query and encodes '+', '/',
    // '=' and '&'; an empty token adds nothing.
    EXPECT_EQ(supportlinks::supportWeb(QStringLiteral("https://support.example/?a=1"), QStringLiteral("t+k/=&")),
              QStringLiteral("https://support.example/?a=1&Token=t%2Bk%2F%3D%26"));
    EXPECT_EQ(supportlinks::supportWeb(QStringLiteral("https://support.example/?a=1"), QString()),
              QStringLiteral("https://support.example/?a=1"));
}
