/*
 * Runs a table of cases through RefusedChars built from the default project's two taboo sets.
 * Every box refuses the unconditional set, and conditional windows add the conditional set. The
 * focused box's allowed characters and the last registration type can exempt a character.
 */
#include "app/refused_chars.h"
#include "app/zazavizavidivav.h"

#include <gtest/gtest.h>

using namespace raz;

namespace {

struct Case {
    const char* name;
    bool conditional;     // a list, entry or main window (both sets) or an ordinary dialog
    QChar ch;
    QString exceptions;   // the focused box's allowed characters
    QString regtType;
    bool refused;
};

class RefusedCharsTest : public ::testing::TestWithParam<Case> {
protected:
    // The last registration type is static state, so it is cleared after each case to keep it from
    // leaking into the next.
    void TearDown() override { RefusedChars::setLastRegistrationType(QString()); }
};

} // namespace

TEST_P(RefusedCharsTest, DecidesWithTheProjectSets)
{
    const Case& c = GetParam();
    const ProjectSettings defaults;
    RefusedChars set(defaults.UnconditionalTabooChars);
    if (c.conditional)
        set.add(defaults.ConditionalTabooChars);
    // Set before the check, since the exemptions read this value: MC lets '_' pass and MU lets '@'
    // pass, while other characters of the sets stay refused.
    RefusedChars::setLastRegistrationType(c.regtType);
    EXPECT_EQ(set.refuses(c.ch, c.exceptions), c.refused) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCharsTest,
    ::testing::Values(Case{"question mark in an ordinary dialog", false, '?', {}, {}, false},
                      Case{"question mark in a child window", true, '?', {}, {}, true},
                      Case{"semicolon everywhere", false, ';', {}, {}, true},
                      Case{"at sign in a plain box", false, '@', {}, {}, true},
                      Case{"at sign in the e-mail box", false, '@', QStringLiteral("@"), {}, false},
                      Case{"underscore with registration type MC", true, '_', {}, QStringLiteral("MC"), false},
                      Case{"at sign with registration type MU", false, '@', {}, QStringLiteral("MU"), false},
                      Case{"underscore with another type", true, '_', {}, QStringLiteral("PC"), true},
                      Case{"other taboo with MC", true, '?', {}, QStringLiteral("MC"), true},
                      Case{"letters pass", true, 'A', {}, {}, false},
                      Case{"beyond the 256 set", true, QChar(0x20AC), {}, {}, false}),
    [](const auto& info) {
        // Parameterized test names may hold only letters, digits and underscores, so every other
        // character of the description becomes '_'.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });
