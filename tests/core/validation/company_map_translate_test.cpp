/*
 * Tables companyMapTranslate cases: under the empty map name, keys C, S and FI give R, while B, CS
 * or an empty key give O; under TYPE the key returns unchanged.
 */
#include "validation/company_map_translate.h"

#include <gtest/gtest.h>

using namespace raz;

TEST(CompanyMapTranslateTest, UnnamedMapSortsTypesIntoRegisteringAndOthers)
{
    struct Case {
        const char* map;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {{"", "C", "R"}, {"", "S", "R"}, {"", "B", "O"}, {"", "", "O"},
                          {"", "FI", "R"}, {"", "CS", "O"}, {"TYPE", "B", "B"}, {"TYPE", "", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(companyMapTranslate(QString::fromLatin1(c.map), QString::fromLatin1(c.key)), QString::fromLatin1(c.expected))
            << c.map << "/" << c.key;
}
