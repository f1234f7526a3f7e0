#include "maintenance/field_texts.h"

#include <gtest/gtest.h>

namespace {

namespace money = raz::money;

// Amounts are whole cents: shown as money, typed as a decimal, never through
// a floating-point number.
TEST(MoneyText, ReadsAndShowsWholeCents)
{
    struct Typed {
        const char* text;
        std::optional<qint64> cents;
        bool ok;
    };
    const Typed typed[] = {
        {"$1.5", 150, true},
        {"1.50", 150, true},
        {"$1,234.56", 123456, true},
        {"0.29", 29, true},              // 0.29 * 100 is 28.999... as a double
        {"19.99", 1999, true},
        {"1.005", 101, true},            // half a cent rounds up
        {"1.004", 100, true},
        {"-12", 1200, true},             // only digits and "." count
        {".5", 50, true},
        {"7.", 700, true},
        {"", std::nullopt, true},
        {"$", std::nullopt, true},
        {"1.2.3", std::nullopt, false},
        {"1234567890123456", std::nullopt, false},
        {"999999999999999.99", 99999999999999999LL, true},
    };
    for (const Typed& t : typed) {
        bool ok = !t.ok;
        EXPECT_EQ(money::cents(QString::fromLatin1(t.text), &ok), t.cents) << t.text;
        EXPECT_EQ(ok, t.ok) << t.text;
    }

    const std::pair<qint64, const char*> shown[] = {
        {150, "$1.50"}, {0, "$0.00"}, {5, "$0.05"}, {123456, "$1,234.56"}, {100000000, "$1,000,000.00"}, {-150, "($1.50)"},
    };
    for (const auto& [cents, text] : shown)
        EXPECT_EQ(money::text(cents), QString::fromLatin1(text)) << cents;
}

} // namespace
