/*
 * Tests parseCommaText, toCommaText and splitCommaList. It uses a parameterised table of
 * comma-text inputs and the items each parses to, a round trip from list to text and back, and the
 * plain comma split that keeps spaces.
 */
#include "data/comma_text.h"

#include <gtest/gtest.h>

using namespace raz;

namespace {

struct CommaCase {
    const char* text;
    QStringList items;
};

class CommaTextTest : public ::testing::TestWithParam<CommaCase> {};

TEST_P(CommaTextTest, Parse)
{
    // Joining with '|' gives a readable failure message, and the size check catches cases a join
    // hides, such as an empty list compared with one empty item.
    EXPECT_EQ(parseCommaText(QString::fromUtf8(GetParam().text)).join('|').toStdString(), GetParam().items.join('|').toStdString());
    EXPECT_EQ(parseCommaText(QString::fromUtf8(GetParam().text)).size(), GetParam().items.size());
}

// Outside quotes, spaces separate items as commas do, and a doubled quote inside quotes stands for
// one quote. A trailing CR is dropped, and an unclosed quote runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    CommaText, CommaTextTest,
    ::testing::Values(CommaCase{"a,b,c", {"a", "b", "c"}}, CommaCase{"a b", {"a", "b"}}, CommaCase{"  a ,  b  ", {"a", "b"}},
                      CommaCase{"a,,b", {"a", "", "b"}}, CommaCase{"a,", {"a", ""}}, CommaCase{",a", {"", "a"}},
                      CommaCase{"\"Sedan, 4 door\",x", {"Sedan, 4 door", "x"}},
                      CommaCase{"\"say \"\"hi\"\"\",y", {"say \"hi\"", "y"}}, CommaCase{"\"\"", {""}},
                      CommaCase{"\"ab\"cd", {"ab", "cd"}}, CommaCase{"", {}}, CommaCase{"a,b\r", {"a", "b"}},
                      CommaCase{"\"open", {"open"}}));

TEST(CommaText, WritingReadsBack)
{
    const QList<QStringList> lists = {{"a", "b"}, {"with blank", "with,comma", "with\"quote"}, {""}, {"", "x", ""}, {"tab\there"}};
    for (const QStringList& items : lists)
        EXPECT_EQ(parseCommaText(toCommaText(items)), items) << qPrintable(toCommaText(items));
    // An item containing a blank is quoted when written, so its space is not read back as a
    // separator.
    EXPECT_EQ(toCommaText({"a b", "c"}).toStdString(), "\"a b\",c");
}

TEST(CommaText, PlainListKeepsBlanks)
{
    // Unlike parseCommaText, the plain split keeps the leading space of ' Other' and splits only
    // on commas.
    EXPECT_EQ(splitCommaList("Main Menu, Other").join('|').toStdString(), "Main Menu| Other");
    EXPECT_TRUE(splitCommaList("").isEmpty());
    EXPECT_EQ(splitCommaList("a,,b").size(), 3);
}

} // namespace
