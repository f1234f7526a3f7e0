/*
 * Saves pictures of the login dialog, the main window and the welcome wizard over the fixture's
 * fresh data root. Each test fills in just enough state for the window to look in use, then writes
 * it under the name it is given. The wizard test starts the core and a maintenance module first,
 * because the wizard is bound to that module's company engine and rows.
 */
#include "app/core_startup.h"
#include "data/query.h"
#include "gui/app/dlg_login.h"
#include "gui/app/frm_parent.h"
#include "gui/app/welcome_dialog.h"
#include "maintenance/dm_ddv.h"
#include "shell_fixture.h"
#include "support/screenshots.h"
#include "validation/cdv.h"

#include <QLineEdit>
#include <QTest>

using namespace raz;

namespace {

// Pictures of the main windows for people to look at: build/screenshots/*.png.
class ScreenshotTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Runs after the base setup, so the application object already exists when the screenshot
        // folder is prepared.
        test::prepareScreenshots();
    }
    static void save(QWidget* w, const char* name) { test::saveScreenshot(w, QLatin1String(name)); }
};

} // namespace

TEST_F(ScreenshotTest, LoginDialog)
{
    TdlgLogin dialog;
    dialog.setCompanies({QStringLiteral("Demo Motors"), QStringLiteral("Second Lot")}, 0);
    // The user box is reached by its object name, because the dialog exposes no accessor for it.
    dialog.findChild<QLineEdit*>(QStringLiteral("edtUserID"))->setText(QStringLiteral("CLERK1"));
    dialog.setSetupLinkVisible(true);
    save(&dialog, "login_dialog.png");
}

TEST_F(ScreenshotTest, MainWindow)
{
    TfrmParent window;
    // The services are stubbed, so startUp neither changes company for real nor needs a company on
    // disk; the caption gives the status bar its text.
    window.services().changeUserCompany = [](bool) { return true; };
    window.services().companyCaption = [] { return QStringLiteral("Demo Motors (D100)"); };
    app().setUserName(QStringLiteral("CLERK1"));
    window.resize(1024, 700);
    // Saving is only meaningful once startUp has built the window's contents.
    ASSERT_TRUE(window.startUp());
    save(&window, "main_window.png");
}

TEST_F(ScreenshotTest, WelcomeWizard)
{
    // The core must be running before the maintenance module is made.
    startCore();
    TdmDDV ddv;
    TdlgWelcome wizard;
    wizard.bindCompany(&ddv.ExCompany(), &ddv.qryCompany());
    save(&wizard, "welcome_wizard.png");
    // Moves to the company page, which is saved again with a name typed in.
    wizard.next();
    wizard.findChild<QLineEdit*>(QStringLiteral("edtName1"))->setText(QStringLiteral("Main Street Motors"));
    save(&wizard, "welcome_company.png");
    // The wizard is rejected and the company query cancelled as well, so the edit the company page
    // opened does not outlive the test.
    wizard.reject();
    ddv.qryCompany().cancel();
}
