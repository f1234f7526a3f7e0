/*
 * Drives the desktop start-up as a clerk would: login dialog, the host link's question, the
 * welcome wizard after an update, and the main window. Each test registers its steps with
 * onNextModal before calling start, which blocks in the modal dialogs. The steps then run from the
 * timer inside those modal loops. A step that expects a further dialog registers the next step
 * itself and passes its own dialog to be skipped, because a closing dialog can still be the active
 * modal one.
 */
#include "app/company.h"
#include "app/core_startup.h"
#include "app/company_directory.h"
#include "gui/app/desktop_session.h"
#include "gui/app/frm_parent.h"
#include "gui/app/welcome_setup.h"
#include "host/host_link_settings.h"
#include "shell_fixture.h"
#include "support/suite_test_host.h"
#include "maintenance/dm_ddv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace raz;

namespace {

// A data root with the demo company, pointed at a real test host.
class StartUpTest : public test::SuiteTestHost<test::ShellFixture> {
protected:
    // Sets up one demo company and saves the test host's link settings, so the login has a company
    // to offer and a host to reach.
    void SetUp() override
    {
        ShellFixture::SetUp();
        startCore();
        TCompany::Add(QStringLiteral("Demo Motors"), QStringLiteral("DEMO01"), QStringLiteral("D100"), QStringLiteral("C"));
        s_host->linkSettings().save();
        // Recording the current product as already welcomed keeps the wizard out of the way; the
        // update test sets an older value to bring it back.
        app().setWelcomeVersion(app().ProductIdent());
    }
    void TearDown() override
    {
        TCompany::reset();
        ShellFixture::TearDown();
    }
    // Types the user in lower case; the tests that follow expect it stored as "CLERK1".
    static void signOn(QWidget* login, const QString& password)
    {
        EXPECT_EQ(login->objectName(), QStringLiteral("dlgLogin"));
        // The demo company is the only one at this point, so it has to be the login's current
        // choice.
        EXPECT_EQ(login->findChild<QComboBox*>(QStringLiteral("cbCMF"))->currentText(), QStringLiteral("Demo Motors"));
        QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("edtUserID")), QStringLiteral("clerk1"));
        QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("edtPassword")), password);
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("btnLogon")), Qt::LeftButton);
    }
};

} // namespace

TEST_F(StartUpTest, TheLoginDialogLeadsToTheMainWindow)
{
    TCompanyDirectory companies;
    TDesktopSession session(companies);
    onNextModal([](QWidget* login) {
        signOn(login, QStringLiteral("train1"));
        // The demo clerk has no verification method yet: the host link asks for one.
        onNextModal([](QWidget* preference) {
            QTest::keyClicks(preference->findChild<QLineEdit*>(QStringLiteral("edtContact")), QStringLiteral("clerk@example.org"));
            QMetaObject::invokeMethod(preference, "accept");
        }, login);
    });
    // start returns only once every modal step has run and the main window is up.
    ASSERT_TRUE(session.start());
    EXPECT_EQ(app().UserName(), QStringLiteral("CLERK1"));
    EXPECT_EQ(session.window().statusPanel(2)->text(), QStringLiteral("CLERK1"));
    EXPECT_EQ(session.window().statusPanel(3)->text(), QStringLiteral("Demo Motors (D100)"));
    // The login reports the company's code "DEMO01", not the name shown in its list.
    EXPECT_EQ(session.login().cmf(), QStringLiteral("DEMO01"));
    EXPECT_TRUE(session.window().overnightTimer().isActive());
    EXPECT_EQ(TdmDDV::current(), &session.ddv());
}

TEST_F(StartUpTest, CancellingTheLoginEndsTheStartUp)
{
    TCompanyDirectory companies;
    TDesktopSession session(companies);
    // Cancelling the login makes start return false without opening the main window.
    onNextModal([](QWidget* login) { QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton); });
    EXPECT_FALSE(session.start());
}

TEST_F(StartUpTest, AfterAnUpdateTheWizardComesFirstAndItsCompanyIsOfferedAtTheLogin)
{
    // Any value other than the product identity counts as an earlier release here, which is what
    // puts the wizard first.
    app().setWelcomeVersion(QStringLiteral("an older release"));
    TCompanyDirectory companies;
    TDesktopSession session(companies);
    installWelcome(session);
    QStringList offered;
    onNextModal([&offered](QWidget* wizard) {
        EXPECT_EQ(wizard->objectName(), QStringLiteral("dlgWelcome"));
        // Key clicks go to the focused widget of the active window, so the wizard is activated
        // before anything is typed.
        QApplication::setActiveWindow(wizard);
        ASSERT_TRUE(QTest::qWaitForWindowActive(wizard));
        auto* next = wizard->findChild<QPushButton*>(QStringLiteral("btnNext"));
        QTest::mouseClick(next, Qt::LeftButton);
        auto type = [wizard](const char* box, const QString& text) {
            auto* edit = wizard->findChild<QLineEdit*>(QLatin1String(box));
            edit->setFocus();
            QTest::keyClicks(edit, text);
        };
        type("edtName1", QStringLiteral("Second Lot"));
        auto* kind = wizard->findChild<QComboBox*>(QStringLiteral("cbCompType"));
        kind->setFocus();
        // Picks the company type by the first letters of its description.
        QTest::keyClicks(kind, QStringLiteral("DE"));
        type("edtMOXCode", QStringLiteral("DEMO02"));
        type("edtDMVCode", QStringLiteral("D200"));
        type("edtAddress1", QStringLiteral("200 W WASHINGTON ST"));
        type("edtZIP", QStringLiteral("46204"));
        type("edtPhone", QStringLiteral("3175550199"));
        QTest::mouseClick(next, Qt::LeftButton); // to the options page, its "General" tab
        QTest::mouseClick(next, Qt::LeftButton); // "Printer"
        QTest::mouseClick(next, Qt::LeftButton); // "Station"
        QTest::mouseClick(next, Qt::LeftButton); // OK
        // The wizard is skipped because it may still be the active modal widget while it closes.
        onNextModal([&offered](QWidget* login) {
            auto* cmf = login->findChild<QComboBox*>(QStringLiteral("cbCMF"));
            for (int i = 0; i < cmf->count(); ++i)
                offered << cmf->itemText(i);
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        }, wizard);
    });
    EXPECT_FALSE(session.start());
    // The wizard's company follows the existing one and is offered upper-cased, as "SECOND LOT".
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Demo Motors"), QStringLiteral("SECOND LOT")}));
    // The welcome version is updated even though the login was cancelled afterwards.
    EXPECT_EQ(app().WelcomeVersion(), app().ProductIdent());
}
