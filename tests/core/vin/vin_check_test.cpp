/*
 * Checks the VIN check-digit functions with a parameterised table. Each case gives a VIN, whether
 * vinCheckDigitPassed accepts it, and the character vinCheckCharacter should compute, or 0 when it
 * must return a null QChar. PrintTo and caseName make gtest show each VIN and name each case after
 * its index and the VIN's characters. A separate test sweeps printable ASCII against the allowed
 * VIN alphabet.
 */
#include "vin/vin_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace raz;

namespace {

struct CheckCase {
    const char* vin;
    bool passes;
    char computed; // 0: none can be computed
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to show a failing parameter as
// the quoted VIN.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << '"' << c.vin << '"';
}

std::string caseName(const ::testing::TestParamInfo<CheckCase>& info)
{
    std::string name = "vin" + std::to_string(info.index) + "_";
    // Non-alphanumerics become '_' because gtest names allow only letters, digits and underscores;
    // the index prefix keeps names apart, e.g. the empty VIN at index 11 becomes vin11_.
    for (const char* p = info.param.vin; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class VinCheckDigit : public ::testing::TestWithParam<CheckCase> {};

} // namespace

TEST_P(VinCheckDigit, ComputesAndChecksTheNinthCharacter)
{
    const CheckCase c = GetParam();
    const QString vin = QString::fromLatin1(c.vin);
    EXPECT_EQ(vinCheckDigitPassed(vin), c.passes) << c.vin;
    const QChar computed = vinCheckCharacter(vin);
    // A computed value of 0 expects a null QChar, as for wrong lengths, lower case or the letters
    // I, O and Q.
    if (c.computed)
        EXPECT_EQ(computed, QChar(QLatin1Char(c.computed))) << c.vin;
    else
        EXPECT_TRUE(computed.isNull()) << c.vin;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VinCheckDigit,
    ::testing::Values(
        // A remainder of 10 is the character X.
        CheckCase{"1M8GDM9AXKP042788", true, 'X'},
        CheckCase{"1HGCM82633A004352", true, '3'},
        CheckCase{"11111111111111111", true, '1'},
        // The ninth character itself weighs nothing: only its comparison fails.
        CheckCase{"1M8GDM9A0KP042788", false, 'X'},
        CheckCase{"5YJ3E1EA7KF317000", false, '2'},
        // Letters I, O and Q are no VIN characters.
        CheckCase{"1M8GDM9AXKPO42788", false, 0},
        CheckCase{"1M8GDM9AXKPI42788", false, 0},
        CheckCase{"1M8GDM9AXKPQ42788", false, 0},
        // Compared exactly: lower case is not accepted.
        CheckCase{"1m8gdm9axkp042788", false, 0},
        // Only 17 characters.
        CheckCase{"1M8GDM9AXKP04278", false, 0},
        CheckCase{"1M8GDM9AXKP0427880", false, 0},
        CheckCase{"", false, 0},
        CheckCase{"1M8GDM9AXKP04278 ", false, 0}),
    caseName);

TEST(VinCharacter, AcceptsDigitsAndLettersButIOQ)
{
    const QString allowed = QStringLiteral("0123456789ABCDEFGHJKLMNPRSTUVWXYZ");
    // Sweeps ' ' through '~'; stopping before 127 means char never has to step past a value it can
    // hold.
    for (char c = ' '; c < 127; ++c)
        EXPECT_EQ(isVinCharacter(QLatin1Char(c)), allowed.contains(QLatin1Char(c))) << c;
}
