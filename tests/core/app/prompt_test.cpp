/*
 * Checks two scoped test doubles. A scripted prompt, while alive, is the current prompt, answers
 * confirmations from its script, records each text with its kind, and gives back the previous
 * prompt on leaving scope. A scoped clock fixes the date only inside its scope.
 */
#include "app/clock.h"
#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace raz;

TEST(Prompt, ScriptedPromptRecordsAndAnswersThenRestoresPrevious)
{
    Prompt* before = &Prompt::current();
    {
        test::ScriptedPrompt prompt;
        // The answer keyed by "Delete" is applied to the longer text "Delete Record?" below, while
        // "Send now?", with no scripted answer, is still confirmed.
        prompt.answer(QStringLiteral("Delete"), Prompt::No);
        EXPECT_EQ(&Prompt::current(), &prompt);
        EXPECT_FALSE(Prompt::current().confirm(QStringLiteral("Delete Record?")));
        EXPECT_TRUE(Prompt::current().confirm(QStringLiteral("Send now?")));
        Prompt::current().error(QStringLiteral("boom"));
        EXPECT_EQ(prompt.texts(), QStringList({"Delete Record?", "Send now?", "boom"}));
        EXPECT_EQ(prompt.said().last().kind, Prompt::Kind::Error);
    }
    EXPECT_EQ(&Prompt::current(), before);
}

TEST(Clock, FixedDayAndReturnToRealTime)
{
    const QDateTime at(QDate(2024, 2, 29), QTime(23, 59));
    {
        ScopedClock fixed(at);
        EXPECT_EQ(Clock::today(), QDate(2024, 2, 29));
    }
    EXPECT_NE(Clock::today(), QDate(2024, 2, 29));
}
