/*
 * Exercises the login dialog: the length rules that enable Logon and tint failing boxes, the
 * characters each box refuses, the Caps Lock balloon, and the wrapper that fills the dialog from a
 * request and returns the answer. The fixture shows a TdlgLogin with two company names and the
 * second one selected. It then collects the dialog's controls by object name into a Boxes struct,
 * which tests reach through f(). TearDown turns the dialog's Caps Lock flag off again after the
 * dialog is destroyed.
 */
#include "gui/app/balloon_hint.h"
#include "gui/app/custom_dialog_form.h"
#include "gui/app/dlg_login.h"
#include "gui/app/login_dialog.h"
#include "shell_fixture.h"

#include "gui/app/hover_link.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace raz;

namespace {

class LoginDialogTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        dialog = std::make_unique<TdlgLogin>();
        dialog->setCompanies({QStringLiteral("Main Street Motors"), QStringLiteral("Second Lot")}, 1);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        b = boxes(dialog.get());
    }
    void TearDown() override
    {
        dialog.reset();
        TdlgLogin::setCapsLockOn(false);
        ShellFixture::TearDown();
    }
    // Each pointer comes from findChild by object name and is null if no control of that type and
    // name exists.
    struct Boxes {
        QLineEdit* edtUserID;
        QLineEdit* edtPassword;
        QComboBox* cbCMF;
        QLabel* lblCMF;
        QPushButton* btnLogon;
        QPushButton* btnCancel;
    };
    static Boxes boxes(QWidget* d)
    {
        return {d->findChild<QLineEdit*>(QStringLiteral("edtUserID")), d->findChild<QLineEdit*>(QStringLiteral("edtPassword")),
                d->findChild<QComboBox*>(QStringLiteral("cbCMF")),      d->findChild<QLabel*>(QStringLiteral("lblCMF")),
                d->findChild<QPushButton*>(QStringLiteral("btnLogon")), d->findChild<QPushButton*>(QStringLiteral("btnCancel"))};
    }
    Boxes b;
    Boxes* f() { return &b; }
    std::unique_ptr<TdlgLogin> dialog;
};

// One row of the enabling table: the three texts typed into the dialog and whether Logon should
// then be enabled.
struct EnablingCase {
    const char* company;
    const char* user;
    const char* password;
    bool enabled;
};

} // namespace

TEST_F(LoginDialogTest, LogonFollowsTheLengthRulesAndFailingBoxesArePaleYellow)
{
    dialog->setCompanies({}, -1); // free text, so the company length can vary
    // The rows vary one box at a time from a passing baseline. A one-letter company, a one-letter
    // user or a two-letter password each disables Logon, and a thirty-character company still
    // passes.
    const EnablingCase cases[] = {
        {"AB", "JO", "abc", true},          {"A", "JO", "abc", false},
        {"AB", "J", "abc", false},          {"AB", "JO", "ab", false},
        {"AB", "JOHNSMIT", "abcdefgh", true}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "JO", "abc", true},
    };
    for (const auto& c : cases) {
        f()->cbCMF->setEditText(QString::fromLatin1(c.company));
        f()->edtUserID->setText(QString::fromLatin1(c.user));
        f()->edtPassword->setText(QString::fromLatin1(c.password));
        EXPECT_EQ(dialog->logonEnabled(), c.enabled) << c.company << " " << c.user << " " << c.password;
        // Only the user and password boxes are tinted. For the row {"A","JO","abc"}, Logon is
        // disabled yet neither box turns pale yellow.
        const bool userFails = QString::fromLatin1(c.user).size() < 2;
        const bool passwordFails = QString::fromLatin1(c.password).size() < 3;
        EXPECT_EQ(f()->edtUserID->palette().color(QPalette::Base) == TdlgLogin::failColor(), userFails);
        EXPECT_EQ(f()->edtPassword->palette().color(QPalette::Base) == TdlgLogin::failColor(), passwordFails);
    }
    EXPECT_EQ(TdlgLogin::failColor(), QColor(0xFF, 0xFF, 0xB7));
    EXPECT_EQ(f()->lblCMF->text(), QStringLiteral("CMF"));
}

TEST_F(LoginDialogTest, ATwoCharacterPasswordCannotLogOnAndAThirdEnablesIt)
{
    EXPECT_EQ(f()->lblCMF->text(), QStringLiteral("Name"));
    EXPECT_EQ(f()->cbCMF->currentText(), QStringLiteral("Second Lot"));
    QTest::keyClicks(f()->edtUserID, QStringLiteral("jo"));
    // Lower-case input is stored in upper case, so typing "jo" reads back as "JO".
    EXPECT_EQ(f()->edtUserID->text(), QStringLiteral("JO")); // upper case
    QTest::keyClicks(f()->edtPassword, QStringLiteral("pw"));
    EXPECT_FALSE(dialog->logonEnabled());
    // Accepting while Logon is disabled, as Enter would, leaves the dialog open.
    dialog->done(QDialog::Accepted); // Enter on a disabled Logon: the dialog stays
    EXPECT_TRUE(dialog->isVisible());
    // A third password character meets the three-character minimum and enables Logon.
    QTest::keyClicks(f()->edtPassword, QStringLiteral("x"));
    EXPECT_TRUE(dialog->logonEnabled());
    QTest::mouseClick(f()->btnLogon, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(LoginDialogTest, BothTabooSetsAreRefusedInEveryBoxButNotInAnOrdinaryDialog)
{
    // In the login boxes both sets are refused: "A?B;C" keeps "ABC", and "p.w%d!" keeps "pwd".
    QTest::keyClicks(f()->edtUserID, QStringLiteral("A?B;C"));
    EXPECT_EQ(f()->edtUserID->text(), QStringLiteral("ABC"));
    QTest::keyClicks(f()->edtPassword, QStringLiteral("p.w%d!"));
    EXPECT_EQ(f()->edtPassword->text(), QStringLiteral("pwd"));

    // An ordinary dialog refuses only ";" and lets "?" through, so "a?b;c" becomes "a?bc".
    TCustomDialogForm plain;
    auto* box = new QLineEdit(&plain);
    plain.show();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("a?b;c"));
    EXPECT_EQ(box->text(), QStringLiteral("a?bc"));
    // A box may be given its own exceptions.
    plain.AllowedKeys(QStringLiteral(";"), box);
    QTest::keyClicks(box, QStringLiteral(";"));
    EXPECT_EQ(box->text(), QStringLiteral("a?bc;"));
}

TEST_F(LoginDialogTest, CapsLockBalloonShowsOnlyInThePasswordBox)
{
    f()->edtPassword->setFocus();
    QTest::keyClick(f()->edtPassword, Qt::Key_A, Qt::NoModifier, 0); // text "A" below
    // Typing an upper-case "A" into the password box is what brings the balloon up in this test.
    QTest::keyClicks(f()->edtPassword, QStringLiteral("A"));
    // The short waits let the balloon's show and hide events run before it is checked.
    QTest::qWait(20);
    EXPECT_TRUE(dialog->capsLockBalloon()->isVisible());
    EXPECT_EQ(dialog->capsLockBalloon()->title(), QStringLiteral("Caps Lock is On"));
    EXPECT_TRUE(dialog->capsLockBalloon()->text().startsWith(QStringLiteral("Having Caps Lock on may cause you to enter\n")));
    // Moving focus to the user box hides the balloon. Once focus is back, a lower-case "a" leaves
    // it hidden.
    f()->edtUserID->setFocus();
    QTest::qWait(20);
    EXPECT_FALSE(dialog->capsLockBalloon()->isVisible());
    f()->edtPassword->setFocus();
    QTest::keyClicks(f()->edtPassword, QStringLiteral("a"));
    QTest::qWait(20);
    EXPECT_FALSE(dialog->capsLockBalloon()->isVisible());
}

TEST_F(LoginDialogTest, TheWrapperFillsTheDialogAndReturnsTheAnswer)
{
    TLoginDialog login;
    QStringList resets;
    TLoginView::Request request;
    request.companyNames = {QStringLiteral("Main Street Motors"), QStringLiteral("Second Lot")};
    request.selectedCompany = 0;
    request.userId = QStringLiteral("mary");
    request.showSetupLink = true;
    // The callback records its three arguments in one string. Clicking lblResetPIN with the first
    // company selected and user "mary" records "P Main Street Motors MARY".
    request.resetPassword = [&resets](const QString& path, const QString& company, const QString& user) {
        resets << path + QLatin1Char(' ') + company + QLatin1Char(' ') + user;
    };
    onNextModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<TdlgLogin*>(modal);
        ASSERT_NE(dlg, nullptr);
        const Boxes in = boxes(dlg);
        EXPECT_TRUE(dlg->findChild<THoverLink*>(QStringLiteral("lblSetupComm"))->isVisible());
        EXPECT_EQ(in.edtUserID->text(), QStringLiteral("MARY"));
        QTest::mouseClick(dlg->findChild<THoverLink*>(QStringLiteral("lblResetPIN")), Qt::LeftButton);
        QTest::keyClicks(in.edtPassword, QStringLiteral("secret"));
        QTest::mouseClick(in.btnLogon, Qt::LeftButton);
    });
    const auto answer = login.execute(request);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->company, QStringLiteral("Main Street Motors"));
    EXPECT_EQ(answer->userId, QStringLiteral("MARY"));
    EXPECT_EQ(answer->password, QStringLiteral("secret"));
    EXPECT_EQ(resets, QStringList{QStringLiteral("P Main Street Motors MARY")});

    onNextModal([](QWidget* modal) { QTest::mouseClick(boxes(modal).btnCancel, Qt::LeftButton); });
    EXPECT_FALSE(login.execute(request).has_value());
}
