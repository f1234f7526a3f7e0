/*
 * Tests the MDI parent window built from a small project layout. Menus and navigation pages come
 * from the layout's sections, and actions open the child windows registered with the hub. The
 * tests also cover sign-on, the overnight processing timer, the message banner, the tray icon and
 * a second running instance. The fixture loads Layout, registers two test windows under action
 * names, attaches the hub to a new TfrmParent and shows it. Teardown drops the window before the
 * hub. Tests replace the window and hub services with lambdas to count and steer those calls.
 */
#include "app/app_events.h"
#include "app/clock.h"
#include "app/single_instance_guard.h"
#include "gui/app/custom_child_form.h"
#include "gui/app/dmd_hub.h"
#include "gui/app/frm_parent.h"
#include "gui/app/navigation_pane.h"
#include "shell_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace raz;

namespace {

// Each menu item's section is named by its parent's and its own upper-case caption without "&",
// for example "FILE.OPEN LIST". actNoSuchThing matches no action. actShowAccountingList and
// actShowUpdateLog have no window registered here. "&Change User/Company" names a built-in item,
// which the layout only gives a hint.
const QByteArray Layout = "[Project]\nStateName=Indiana\nProductName=RAZ\nStateCode=IN\n"
                          "[MainMenu]\nItems=&File,&Work\n"
                          "[FILE]\nItems=&Change User/Company,&Open List\n"
                          "[FILE.CHANGE USER/COMPANY]\nHint=Sign on again\n"
                          "[FILE.OPEN LIST]\nAction=actShowRegList\nImageIndex=0\n"
                          "[WORK]\nItems=&Nowhere,&Reports\n"
                          "[WORK.NOWHERE]\nAction=actNoSuchThing\n"
                          "[WORK.REPORTS]\nAction=actShowReports\n"
                          "[ShortcutBar]\nSheets=Registration,Office\n"
                          "[REGISTRATION]\nAction=actShowRegList\nShortcut=Ctrl+1\nItems=Title List,Accounting\n"
                          "[REGISTRATION.TITLE LIST]\nAction=actShowRegList\nImageIndex=0\n"
                          "[REGISTRATION.ACCOUNTING]\nAction=actShowAccountingList\n"
                          "[OFFICE]\nItems=Print Log\n"
                          "[OFFICE.PRINT LOG]\nAction=actShowUpdateLog\n";

// A working window with a side panel and an edit box.
class TestListWindow : public TCustomChildForm {
    Q_OBJECT
public:
    TestListWindow()
    {
        setObjectName(QStringLiteral("frmTestList"));
        setWindowTitle(QStringLiteral("Title and Registration"));
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        layout->addWidget(first);
        layout->addWidget(second);
        auto* nav = new QLabel(QStringLiteral("filters"), this);
        nav->setObjectName(QStringLiteral("pnlNav"));
        layout->addWidget(nav);
        // Counts constructions so a test can tell a reused window from a new one. SetUp resets it,
        // since the static value lasts across tests.
        ++created;
    }
    QLineEdit* first;
    QLineEdit* second;
    static inline int created = 0;
};

class TestReportsWindow : public TCustomChildForm {
    Q_OBJECT
public:
    TestReportsWindow() { setWindowTitle(QStringLiteral("Reports")); }
};

class MainWindowTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        useProject(Layout);
        TestListWindow::created = 0;
        hub = std::make_unique<TdmdHub>();
        // Registration ties an action name to the window type the hub builds when that action
        // runs.
        hub->registerWindow<TestListWindow>(QStringLiteral("actShowRegList"));
        hub->registerWindow<TestReportsWindow>(QStringLiteral("actShowReports"));
        window = std::make_unique<TfrmParent>();
        hub->attach(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        hub.reset();
        ShellFixture::TearDown();
    }
    // The caption is compared whole, "&" included, and null is returned when no top-level item
    // matches.
    QAction* topMenu(const QString& caption)
    {
        for (QAction* a : window->menuBar()->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    QAction* item(QAction* menu, const QString& caption)
    {
        for (QAction* a : menu->menu()->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }

    std::unique_ptr<TdmdHub> hub;
    std::unique_ptr<TfrmParent> window;
};

} // namespace

TEST_F(MainWindowTest, MenusAndPagesComeFromTheLayoutAndReuseBuiltInItems)
{
    QStringList captions;
    for (QAction* a : window->menuBar()->actions())
        captions << a->text();
    // File and Work come from the layout. T&ools, &Window and H&elp follow them in that order.
    EXPECT_EQ(captions, (QStringList{"&File", "&Work", "T&ools", "&Window", "H&elp"}));

    QAction* file = topMenu(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    int changeItems = 0;
    for (QAction* a : file->menu()->actions())
        changeItems += a->text() == QLatin1String("&Change User/Company");
    // The item is counted, not just found, to show the layout's entry merged with the built-in one
    // instead of adding a second.
    EXPECT_EQ(changeItems, 1); // reused, not added
    EXPECT_EQ(item(file, QStringLiteral("&Change User/Company"))->statusTip(), QStringLiteral("Sign on again"));
    // Open List lands at index 1, right after the reused Change User/Company item.
    EXPECT_EQ(file->menu()->actions().indexOf(item(file, QStringLiteral("&Open List"))), 1);
    EXPECT_EQ(window->actionRegistry().actionFor(item(file, QStringLiteral("&Open List"))), QStringLiteral("actShowRegList"));

    TNavigationPane* pane = window->navigationPane();
    // The two names under [ShortcutBar] Sheets give two pages.
    ASSERT_EQ(pane->pages().size(), 2);
    EXPECT_EQ(pane->pages().at(0)->caption(), QStringLiteral("Registration"));
    EXPECT_EQ(pane->pages().at(0)->pageAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    // In the shown names, a button is "Menu_" followed by the item caption with spaces turned into
    // underscores: "Title List" becomes "Menu_Title_List".
    auto* button = window->findChild<QToolButton*>(QStringLiteral("Menu_Title_List"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(window->actionRegistry().actionFor(button), QStringLiteral("actShowRegList"));
    EXPECT_TRUE(pane->isVisibleTo(window.get()));
}

TEST_F(MainWindowTest, ASecondClickBringsTheSameWindowForward)
{
    auto* button = window->findChild<QToolButton*>(QStringLiteral("Menu_Title_List"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(window->childWindows().size(), 1);
    TCustomChildForm* list = window->childWindows().first();
    EXPECT_EQ(window->activeChild(), list);
    // Its side panel is in the navigation pane while it is active.
    EXPECT_EQ(window->navigationPane()->activePage()->childPanel(), list->navPanel());

    // The list is minimised and then opened again from the menu. The same window is restored and
    // made active, and created stays at 1.
    window->findChild<QMdiArea*>()->subWindowList().first()->showMinimized();
    item(topMenu(QStringLiteral("&File")), QStringLiteral("&Open List"))->trigger();
    EXPECT_EQ(window->childWindows().size(), 1);
    EXPECT_EQ(TestListWindow::created, 1);
    EXPECT_EQ(window->activeChild(), list);
    EXPECT_FALSE(window->findChild<QMdiArea*>()->subWindowList().first()->isMinimized());

    // A name that matches nothing, and an action whose window is not built, do nothing.
    item(topMenu(QStringLiteral("&Work")), QStringLiteral("&Nowhere"))->trigger();
    // The Accounting button's action has no registered window. Like actNoSuchThing, it opens
    // nothing and prompts nothing.
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("Menu_Accounting")), Qt::LeftButton);
    EXPECT_EQ(window->childWindows().size(), 1);
    EXPECT_TRUE(prompt.said().isEmpty());
}

TEST_F(MainWindowTest, ChildWindowsRefuseBothSetsAndTreatEnterAsTab)
{
    hub->execute(QStringLiteral("actShowRegList"));
    auto* list = static_cast<TestListWindow*>(window->childWindows().first());
    list->first->setFocus();
    // "?" and ":" are refused, leaving "ABCD", and Return then moves focus to the next box as Tab
    // would.
    QTest::keyClicks(list->first, QStringLiteral("AB?C:D"));
    EXPECT_EQ(list->first->text(), QStringLiteral("ABCD"));
    QTest::keyClick(list->first, Qt::Key_Return);
    EXPECT_TRUE(list->second->hasFocus());
}

TEST_F(MainWindowTest, SignOnFillsTheStatusBarAndTheAccountingRule)
{
    int signOns = 0;
    bool accounting = false;
    // startUp calls changeUserCompany once, so one more change brings the count to 2.
    window->services().changeUserCompany = [&](bool) { ++signOns; return true; };
    window->services().companyCaption = [] { return QStringLiteral("Main Street Motors (D1234)"); };
    window->services().accountingEnabled = [&] { return accounting; };
    app().setUserName(QStringLiteral("MARY"));
    ASSERT_TRUE(window->startUp());
    // Status panel 2 shows the user name and panel 3 shows the company caption.
    EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("MARY"));
    EXPECT_EQ(window->statusPanel(3)->text(), QStringLiteral("Main Street Motors (D1234)"));
    EXPECT_TRUE(window->overnightTimer().isActive());
    EXPECT_TRUE(app().LastDateProcessed().isValid());
    auto* acc = window->findChild<QToolButton*>(QStringLiteral("Menu_Accounting"));
    EXPECT_FALSE(acc->isVisibleTo(window.get()));

    accounting = true;
    window->changeUserCompany();
    EXPECT_EQ(signOns, 2);
    EXPECT_TRUE(acc->isVisibleTo(window.get()));

    // With the reports window open a change is refused and the window comes forward.
    hub->execute(QStringLiteral("actShowReports"));
    // The reports window is still open behind the list, so the change is refused: the count stays
    // 2, the prompt names the window, and Reports is made active.
    hub->execute(QStringLiteral("actShowRegList"));
    window->changeUserCompany();
    EXPECT_EQ(signOns, 2);
    EXPECT_TRUE(prompt.saw(QStringLiteral(
        "Cannot process change login request at this time. Please close the Reports window and try again.")));
    EXPECT_EQ(window->activeChild()->windowTitle(), QStringLiteral("Reports"));
}

TEST_F(MainWindowTest, AFailedSignOnEndsTheStartUp)
{
    // When sign-on fails, startUp returns false and the overnight timer is never started.
    window->services().changeUserCompany = [](bool) { return false; };
    EXPECT_FALSE(window->startUp());
    EXPECT_FALSE(window->overnightTimer().isActive());
}

TEST_F(MainWindowTest, AtProcessingTimeWindowsCloseAndTheRunFollowsOnTheShortStep)
{
    int runs = 0;
    window->services().changeUserCompany = [](bool) { return true; };
    window->services().overnightRun = [&] { ++runs; };
    ASSERT_TRUE(window->startUp());
    hub->execute(QStringLiteral("actShowRegList"));
    ASSERT_EQ(window->childWindows().size(), 1);

    // The clock is fixed one minute before the due time, and a tick keeps the normal interval. One
    // minute after it, a tick closes the child windows and switches to the short start delay
    // without running. The next tick runs once and restores the normal interval.
    const QDateTime due(QDate(2024, 4, 12), QTime(2, 0));
    app().setNextDailyProcessingTime(due);
    ScopedClock before(due.addSecs(-60));
    window->overnightTick();
    EXPECT_EQ(window->overnightTimer().interval(), TfrmParent::OvernightInterval);
    ScopedClock later(due.addSecs(60));
    window->overnightTick();
    EXPECT_EQ(window->overnightTimer().interval(), TfrmParent::OvernightStartDelay);
    EXPECT_TRUE(window->childWindows().isEmpty());
    EXPECT_EQ(runs, 0);
    window->overnightTick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(window->overnightTimer().interval(), TfrmParent::OvernightInterval);
}

TEST_F(MainWindowTest, TheBannerBlinksAndItsClickShowsTheMessages)
{
    int shown = 0;
    hub->services().showMessages = [&] { ++shown; };
    window->services().changeUserCompany = [](bool) { return true; };
    ASSERT_TRUE(window->startUp());
    // With the indicator on, the banner's visibility has changed after 1100 ms. Turning the
    // indicator off hides the banner.
    app().setMessageIndicator(true);
    const bool before = window->messageBanner()->isVisible();
    QTest::qWait(1100);
    EXPECT_NE(window->messageBanner()->isVisible(), before);
    app().setMessageIndicator(false);
    EXPECT_FALSE(window->messageBanner()->isVisible());

    // The banner is shown explicitly so the click can reach lblMsg, and that click calls
    // showMessages once.
    window->messageBanner()->show();
    QTest::mouseClick(window->messageBanner()->findChild<QLabel*>(QStringLiteral("lblMsg")), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
}

TEST_F(MainWindowTest, ImportedRecordsCycleTheTrayIconFromTwoOn)
{
    // The tray menu holds six commands and two separators.
    EXPECT_EQ(window->trayMenu()->actions().size(), 8); // six commands, two separators
    // Five imported records start the icon cycling, and a later single record stops it.
    TAppEvents::instance().importAdded(5);
    EXPECT_TRUE(window->isTrayCycling());
    TAppEvents::instance().importAdded(1);
    EXPECT_FALSE(window->isTrayCycling());
}

TEST_F(MainWindowTest, ASecondStartBringsTheFirstWindowForward)
{
    // The first guard holds the instance and is connected to bringToFront. A second guard's failed
    // acquire makes the minimised window come back within three seconds.
    SingleInstanceGuard first(app().title(), app().DataRoot());
    ASSERT_TRUE(first.acquire());
    QObject::connect(&first, &SingleInstanceGuard::raiseRequested, window.get(), &TfrmParent::bringToFront);
    window->showMinimized();
    QTest::qWait(20);

    SingleInstanceGuard second(app().title(), app().DataRoot());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized(); }, 3000));
}

#include "main_window_test.moc"
