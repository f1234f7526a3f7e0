#pragma once

#include <QByteArray>
#include <QString>

namespace raz {

// The repeating-key exclusive-or with which the dealer systems' exports scramble
// their deal files (and with which the accounting interface writes its ".adp"
// files). The key depends on the file's extension, matched without regard to
// case:
//   ".REY"  the file's first 12 bytes, each raised by the addend (mod 256); the
//           first 12 bytes stay clear, the rest is scrambled;
//   ".ADP"  the fixed 17-byte key; the whole file;
//   other   the file name without folder, upper-cased, reversed; the whole file.
// Exclusive-or is its own inverse: the same call scrambles and descrambles.
//
// Only QtCore: the converter plugin and the test host compile this file too.
class DealScrambler {
public:
    static constexpr int ReyClearBytes = 12;
    static constexpr int AdpKeyLength = 17;

    // The two values agreed with the dealer systems' exports. They are
    // settings ("DealFileKeyAddend" and "DealFileKey" of the project settings),
    // never built in: keyText is the 17 key bytes as 34 hex digits.
    struct Keys {
        int reyAddend = -1;
        QByteArray adpKey;
        bool valid() const { return reyAddend >= 0 && reyAddend <= 255 && adpKey.size() == AdpKeyLength; }
    };
    // Reads the settings' texts; the result is not valid when either is malformed.
    static Keys keysFrom(const QString& addendText, const QString& keyText);

    explicit DealScrambler(Keys keys);

    // Scrambles or descrambles the content of the named file (only its name is
    // used, for the key). Throws RazError when the keys are not valid.
    QByteArray apply(const QByteArray& content, const QString& fileName) const;

    // The key for a file name, and where its scrambled area starts.
    QByteArray keyFor(const QByteArray& content, const QString& fileName, int* areaStart) const;

private:
    Keys m_keys;
};

} // namespace raz
