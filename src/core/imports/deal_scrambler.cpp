/*
 * Turns the two setting texts into keys and applies a repeating-key exclusive-or. apply asks
 * keyFor for the key and the offset where scrambling starts, then XORs every byte from there.
 */
#include "imports/deal_scrambler.h"

#include "app/raz_error.h"

#include <QFileInfo>
#include <algorithm>

namespace raz {

DealScrambler::Keys DealScrambler::keysFrom(const QString& addendText, const QString& keyText)
{
    Keys keys;
    bool ok = false;
    // A non-numeric addend leaves the default -1, which valid() rejects; a number outside 0 to 255
    // is stored but also fails valid().
    const int addend = addendText.trimmed().toInt(&ok);
    if (ok)
        keys.reyAddend = addend;
    const QString hex = keyText.trimmed();
    const bool allHex = std::all_of(hex.cbegin(), hex.cend(), [](QChar c) { return QStringLiteral("0123456789abcdefABCDEF").contains(c); });
    // The key is kept only when all characters are hex digits and there are exactly 34 of them;
    // otherwise it stays empty and the keys are not valid.
    if (allHex && hex.size() == 2 * AdpKeyLength)
        keys.adpKey = QByteArray::fromHex(hex.toLatin1());
    return keys;
}

DealScrambler::DealScrambler(Keys keys) : m_keys(std::move(keys)) {}

QByteArray DealScrambler::keyFor(const QByteArray& content, const QString& fileName, int* areaStart) const
{
    const QString name = QFileInfo(fileName).fileName();
    const QString suffix = QFileInfo(name).suffix().toUpper();
    *areaStart = 0;
    // Keys are checked only for the two suffixes that use them, so other files work without any
    // settings.
    if (suffix == QLatin1String("REY") || suffix == QLatin1String("ADP")) {
        if (!m_keys.valid())
            throw RazError(QStringLiteral("The deal file keys (DealFileKeyAddend, DealFileKey) are not set correctly."));
    }
    if (suffix == QLatin1String("REY")) {
        QByteArray key = content.left(ReyClearBytes);
        // Example: addend 5 turns byte 0xFE into 0x03, wrapping mod 256.
        for (char& c : key)
            c = char((quint8(c) + m_keys.reyAddend) & 0xFF);
        *areaStart = ReyClearBytes;
        return key;
    }
    if (suffix == QLatin1String("ADP"))
        return m_keys.adpKey;
    // For "C:/in/deal.txt" the key is the bytes of "TXT.LAED".
    QByteArray key = name.toUpper().toUtf8();
    std::reverse(key.begin(), key.end());
    return key;
}

QByteArray DealScrambler::apply(const QByteArray& content, const QString& fileName) const
{
    int start = 0;
    const QByteArray key = keyFor(content, fileName, &start);
    QByteArray out = content;
    // An empty key, for example from an empty REY file or an empty name, returns the content
    // unchanged.
    if (key.isEmpty())
        return out;
    const int n = int(key.size());
    for (qsizetype i = start; i < out.size(); ++i)
        out[i] = char(out[i] ^ key[(i - start) % n]);
    return out;
}

} // namespace raz
