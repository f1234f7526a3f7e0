#pragma once

#include <QString>
#include <bitset>

namespace raz {

// The characters a window refuses while typing (a set over the first 256 code
// points; others always pass). Built from the project's taboo sets.
class RefusedChars {
public:
    RefusedChars() = default;
    explicit RefusedChars(const QString& chars) { add(chars); }

    void add(const QString& chars);
    void remove(const QString& chars);
    bool contains(QChar ch) const { return ch.unicode() < 256 && m_set.test(ch.unicode()); }
    bool isEmpty() const { return m_set.none(); }

    // Whether a typed character is dropped: refused, less the focused box's own
    // exceptions; "_" and "@" pass while the registration type last reported is
    // "MC" or "MU" (motorcycle and multi-unit records carry them in their names).
    bool refuses(QChar ch, const QString& boxExceptions = QString()) const;

    // The registration type last reported to the registration engine.
    static void setLastRegistrationType(const QString& type);
    static QString lastRegistrationType();

private:
    std::bitset<256> m_set;
};

} // namespace raz
