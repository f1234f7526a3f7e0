#include "app/comma_text.h"

#include <gtest/gtest.h>

using namespace raz;

namespace {

struct Case {
    const char* text;
    QStringList blanks; // the rule profile's comma text
    QStringList plain;  // the project settings' comma lists
};

} // namespace

TEST(CommaText, BothRulesSplitQuotedAndUnquotedItems)
{
    const Case cases[] = {
        {"A,B,C", {"A", "B", "C"}, {"A", "B", "C"}},
        {"A B,C", {"A", "B", "C"}, {"A B", "C"}},                       // blanks separate only under the profile rule
        {"  ARG , \"XYZ\"", {"ARG", "XYZ"}, {"ARG", "XYZ"}},
        {"\"select * from x\",dbTbls", {"select * from x", "dbTbls"}, {"select * from x", "dbTbls"}},
        {"\"a,b\",c", {"a,b", "c"}, {"a,b", "c"}},                       // a quoted comma stays in the item
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}, {"say \"hi\"", "x"}}, // doubled quotes
        {"A,,B", {"A", "", "B"}, {"A", "B"}},                            // empty items: kept / dropped
        {"A,", {"A", ""}, {"A"}},
        {",OwnType", {"", "OwnType"}, {"OwnType"}},                      // an empty map name
        {"", {}, {}},
        {"F,[MAPKEY]", {"F", "[MAPKEY]"}, {"F", "[MAPKEY]"}},
        {"REGT=5, TINQ=2", {"REGT=5", "TINQ=2"}, {"REGT=5", "TINQ=2"}},
        {"\"unclosed, item", {"unclosed, item"}, {"unclosed, item"}},
        {"\"ab\"cd", {"ab", "cd"}, {"ab"}},                            // text after a closing quote
        {"\"\"", {""}, {}},
        {"a,b\r", {"a", "b"}, {"a", "b"}},
        {"Main Menu, Other", {"Main", "Menu", "Other"}, {"Main Menu", "Other"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(parseCommaText(text, CommaRule::Blanks), c.blanks) << c.text;
        EXPECT_EQ(parseCommaText(text, CommaRule::Plain), c.plain) << c.text;
    }
}

TEST(CommaText, ControlCharactersIncludingNulSeparateItems)
{
    // A NUL once kept the reader on the same character for ever (found by the
    // codec's fuzzer through a layout file).
    const QString text = QStringLiteral("L") + QChar(0) + QChar(0x11) + QStringLiteral("s");
    EXPECT_EQ(parseCommaText(text, CommaRule::Blanks), QStringList({"L", "s"}));
    EXPECT_EQ(parseCommaText(text, CommaRule::Plain), QStringList(text));
}

TEST(CommaText, JoiningQuotesWhatWouldNotSurviveAndRoundTrips)
{
    for (const QStringList& items : QList<QStringList>{{""}, {"", "x", ""}, {"tab\there"}})
        EXPECT_EQ(parseCommaText(toCommaText(items)), items) << qPrintable(toCommaText(items));
    const QStringList items = {"VehVIN", "select code from lookup", "a,b", "", "say \"x\"", "17"};
    const QString text = toCommaText(items);
    EXPECT_EQ(text, QStringLiteral("VehVIN,\"select code from lookup\",\"a,b\",\"\",\"say \"\"x\"\"\",17"));
    EXPECT_EQ(parseCommaText(text), items);
}
