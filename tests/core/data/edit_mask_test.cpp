#include "data/edit_mask.h"

#include <gtest/gtest.h>

namespace {

using raz::TEditMask;

// The field masks the system uses and the Qt input masks they become. The
// digit characters swap meaning ("0" required here, "9" required in Qt), the
// trimming "!" has no Qt form, and literal letters Qt would read are escaped.
TEST(EditMask, TranslatesToQtInputMasks)
{
    struct Case {
        const char* mask;
        const char* qt;
        bool literalsStored;
    };
    const Case cases[] = {
        {"99999\\-9999;0; ", "00000-0000; ", false},
        {"00000\\-9999;0; ", "99999-0000; ", false},
        {"!99/99/9900;0; ", "00/00/0099; ", false},
        {"!90:00 >LL;1; ", "09:99 >AA; ", true},
        {"LLL;1;_", "AAA;_", true},
        {"ll-aa-cc;1; ", "aa-nn-xx; ", true},
        {"AAC;0;*", "NNX;*", false},
        {">L<l<>c;1;_", ">A<a!x;_", true},
        {"\\D\\9-0;1;_", "\\D\\9-9;_", true},  // literals "D" and "9" stay literals in Qt
        {"Hx_0;1;_", "\\H\\x 9;_", true},       // Qt mask letters as literals; "_" a blank
        {"000", "999;_", true},                 // no flags: literals stored, "_" blank
        {"", "", true},
    };
    for (const Case& c : cases) {
        const TEditMask mask{QString::fromLatin1(c.mask)};
        EXPECT_EQ(mask.inputMask(), QString::fromLatin1(c.qt)) << c.mask;
        EXPECT_EQ(mask.storesLiterals(), c.literalsStored) << c.mask;
    }
}

// What a masked box shows (blanks in place) and what is stored of it.
TEST(EditMask, StoresTheTypedCharactersAsTheMaskSays)
{
    struct Case {
        const char* mask;
        const char* shown;
        const char* stored;
    };
    const Case cases[] = {
        {"99999\\-9999;0; ", "46201-1234", "462011234"},
        {"99999\\-9999;0; ", "46201-    ", "46201"},
        {"99999\\-9999;0; ", "     -    ", ""},
        {"!99/99/9900;0; ", "03/14/2026", "03142026"},
        {"!90:00 >LL;1; ", "10:30 PM", "10:30 PM"},
        {"!90:00 >LL;1; ", " 9:05 AM", "9:05 AM"},
        {"00-00;1;_", "12-__", "12"},  // a literal after the last typed slot is not kept
        {"", "free text", "free text"},
    };
    for (const Case& c : cases) {
        const TEditMask mask{QString::fromLatin1(c.mask)};
        EXPECT_EQ(mask.storedValue(QString::fromLatin1(c.shown)), QString::fromLatin1(c.stored)) << c.mask << " / " << c.shown;
    }
}

} // namespace
