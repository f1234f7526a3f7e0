#include "host/name_value_list.h"

#include <gtest/gtest.h>

using namespace raz;

TEST(NameValueList, LooksUpWithoutCaseAndRemovesOnEmptyValues)
{
    NameValueList list(QStringList({"Control=A1", "TransType=FINQ", "control=B2", "NoEquals"}));
    EXPECT_EQ(list.value(QStringLiteral("CONTROL")), QStringLiteral("A1")); // the first line wins
    EXPECT_EQ(list.value(QStringLiteral("Missing")), QString());
    list.setValue(QStringLiteral("TRANSTYPE"), QStringLiteral("RLST"));
    EXPECT_EQ(list.lines().at(1), QStringLiteral("TRANSTYPE=RLST"));
    list.setValue(QStringLiteral("Control"), QString());
    EXPECT_EQ(list.value(QStringLiteral("Control")), QStringLiteral("B2"));
    list.setValue(QStringLiteral("Plate"), QStringLiteral("X=Y"));
    EXPECT_EQ(list.value(QStringLiteral("plate")), QStringLiteral("X=Y"));
    EXPECT_EQ(list.lines(), QStringList({"TRANSTYPE=RLST", "control=B2", "NoEquals", "Plate=X=Y"}));
    EXPECT_EQ(list.nameAt(2), QString());
}

TEST(CommaText, SplitsAtCommasAndBlanksKeepingQuotedItems)
{
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"A,B,C", {"A", "B", "C"}},
        {"ANN Q LEE", {"ANN", "Q", "LEE"}},
        {"  A ,  B  ", {"A", "B"}},
        {"\"MARY ANN\",LEE", {"MARY ANN", "LEE"}},
        {"\"SAY \"\"HI\"\"\"", {"SAY \"HI\""}},
        {"A,,B", {"A", "", "B"}},
        {"A,", {"A", ""}},
        {"", {}},
        {"\"open", {"open"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommaText(QString::fromUtf8(c.text)), c.items) << c.text;
}
