/*
 * Tests the password entry dialog against support codes computed for a fixed day and user. The
 * fixture pins the clock, so the code of the day is known. The first test walks OK's enabling and
 * one refusal, then an accepted entry. The second shows the dialog closing rejected once the
 * allowed number of wrong tries is spent.
 */
#include "app/clock.h"
#include "app/support_code.h"
#include "gui/app/dlg_password_entry.h"
#include "shell_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace raz;

namespace {

class PasswordEntryTest : public test::ShellFixture {
protected:
    // The code of the day depends on the date, so the pinned clock makes both the accepted and the
    // expired code predictable.
    const QDateTime now{QDate(2026, 9, 1), QTime(8, 15)};
    ScopedClock clock{now};
    // Computed for the upper-case user ID, which is how the dialog shows the user it was given
    // (see the "clerk1" to "CLERK1" check below).
    QString code(const QDate& day) const { return supportCode(TSupportPassword::projectKey().toUtf8(), day, QStringLiteral("CLERK1")); }
};

TEST_F(PasswordEntryTest, OkNeedsBothBoxesAndTheRightCodeOfTheDay)
{
    // Passed in lower case, so the title and box checks that follow also show the upper-casing.
    TdlgPasswordEntry dialog(QStringLiteral("clerk1"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password Entry"));
    EXPECT_EQ(dialog.userBox()->text(), QStringLiteral("CLERK1"));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.passwordBox()->echoMode(), QLineEdit::Password);

    // An expired code (yesterday's) is wrong: said, the password cleared, the dialog kept.
    QTest::keyClicks(dialog.passwordBox(), code(now.date().addDays(-1)));
    // Both boxes now hold text, which is all OK needs to be enabled; whether the code is right is
    // only judged on the click.
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_TRUE(prompt.saw(QStringLiteral("Invalid password, please contact MOX Customer Support.")));
    EXPECT_TRUE(dialog.passwordBox()->text().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    // The refusal empties the password box, and an empty box is enough to disable OK again.
    EXPECT_FALSE(dialog.okButton()->isEnabled());

    // Emptying the user ID disables OK again.
    QTest::keyClicks(dialog.passwordBox(), code(now.date()));
    dialog.userBox()->clear();
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    QTest::keyClicks(dialog.userBox(), QStringLiteral("clerk1"));
    // Return in the password box acts as OK; with both boxes filled and today's code it accepts
    // and closes the dialog.
    QTest::keyClick(dialog.passwordBox(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PasswordEntryTest, ClosesRefusedAfterTheLastWrongTry)
{
    TdlgPasswordEntry dialog(QStringLiteral("CLERK1"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A one-character entry typed into a box that each refusal clears, so every try is refused.
    const QString wrong = code(now.date()) == QStringLiteral("0000") ? QStringLiteral("1") : QStringLiteral("0");
    for (int i = 0; i < TSupportPassword::MaxTries; ++i) {
        // The dialog must still be open before every try, so it can only close on the last one.
        ASSERT_TRUE(dialog.isVisible()) << i;
        QTest::keyClicks(dialog.passwordBox(), wrong);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompt.texts().count(QStringLiteral("Invalid password, please contact MOX Customer Support.")),
              TSupportPassword::MaxTries);
}

} // namespace
