/*
 * Tests NameValueList over lines of the form name=value, where lookup ignores case and the first
 * matching line wins.
 */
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
    // An empty value removes only the first matching line, which uncovers the later control=B2.
    list.setValue(QStringLiteral("Control"), QString());
    EXPECT_EQ(list.value(QStringLiteral("Control")), QStringLiteral("B2"));
    // Only the first '=' divides the name from the value; a new name is appended as a last line.
    list.setValue(QStringLiteral("Plate"), QStringLiteral("X=Y"));
    EXPECT_EQ(list.value(QStringLiteral("plate")), QStringLiteral("X=Y"));
    EXPECT_EQ(list.lines(), QStringList({"TRANSTYPE=RLST", "control=B2", "NoEquals", "Plate=X=Y"}));
    // A line without '=' has an empty name.
    EXPECT_EQ(list.nameAt(2), QString());
}
