#pragma once

#include <QChar>
#include <QString>

namespace raz {

// The North American VIN check digit (49 CFR 565). Characters are compared
// exactly: a VIN is expected in upper case.

// True for the 33 characters a VIN may hold (digits and letters without I, O and Q).
bool isVinCharacter(QChar c);

// The check character for a VIN of 17 VIN characters ('0'..'9' or 'X');
// a null QChar when the text is not such a VIN.
QChar vinCheckCharacter(const QString& vin);

// True when the VIN has exactly 17 VIN characters and its ninth character is
// the computed check character.
bool vinCheckDigitPassed(const QString& vin);

} // namespace raz
