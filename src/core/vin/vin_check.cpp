/*
 * Computes the VIN check character: it transliterates each character, takes the weighted sum, and
 * reduces it modulo 11.
 */
#include "vin/vin_check.h"

namespace raz {

namespace {

constexpr int kVinLength = 17;
// Position 9 has weight 0, because it holds the check character itself.
constexpr int kWeights[kVinLength] = {8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};

// Transliteration of a VIN character; -1 for a character a VIN may not hold.
int vinValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    // I, O and Q fall into gaps between the ranges and give -1. Lower-case letters also give -1.
    if (u >= 'A' && u <= 'H')
        return u - 'A' + 1;
    if (u >= 'J' && u <= 'N')
        return u - 'J' + 1;
    if (u == 'P')
        return 7;
    if (u == 'R')
        return 9;
    if (u >= 'S' && u <= 'Z')
        return u - 'S' + 2;
    return -1;
}

} // namespace

bool isVinCharacter(QChar c)
{
    return vinValue(c) >= 0;
}

QChar vinCheckCharacter(const QString& vin)
{
    if (vin.size() != kVinLength)
        return {};
    int sum = 0;
    for (int i = 0; i < kVinLength; ++i) {
        const int v = vinValue(vin.at(i));
        if (v < 0)
            return {};
        sum += v * kWeights[i];
    }
    // For example, 1M8GDM9AXKP042788 sums to 351, and 351 % 11 = 10, which gives 'X'.
    const int remainder = sum % 11;
    return remainder == 10 ? QChar(u'X') : QChar(char16_t(u'0' + remainder));
}

bool vinCheckDigitPassed(const QString& vin)
{
    const QChar expected = vinCheckCharacter(vin);
    // at(8) is read only when expected is non-null, which guarantees exactly 17 characters.
    return !expected.isNull() && vin.at(8) == expected;
}

} // namespace raz
