// The frame as a person meets it: windows that close leave nothing behind,
// commands that cannot run say why, every menu can be walked by its letters.
#include "gui/app/availability.h"
#include "gui/app/custom_child_form.h"
#include "gui/app/dmd_hub.h"
#include "gui/app/frm_parent.h"
#include "gui/app/navigation_pane.h"
#include "gui/app/window_placement.h"
#include "shell_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

using namespace raz;

namespace {

class SelfClosingWindow : public TCustomChildForm {
    Q_OBJECT
public:
    SelfClosingWindow()
    {
        setWindowTitle(QStringLiteral("Registration Data entry"));
        new QVBoxLayout(this);
    }
};

class FrameTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        QFile shipped(QStringLiteral(RAZ_SOURCE_DIR "/data/RAZ.ini"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        useProject(shipped.readAll());
        hub = std::make_unique<TdmdHub>();
        hub->registerWindow<SelfClosingWindow>(QStringLiteral("actShowRegEntry"));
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
    QMdiArea* mdi() { return window->findChild<QMdiArea*>(); }

    std::unique_ptr<TdmdHub> hub;
    std::unique_ptr<TfrmParent> window;
};

// Qt's mnemonic: the character after a single "&".
QChar mnemonic(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] != QLatin1Char('&'))
                return caption[i + 1].toUpper();
            ++i;
        }
    }
    return {};
}

void expectUniqueMnemonics(const QList<QAction*>& actions, const QString& where)
{
    QHash<QChar, QString> seen;
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QChar m = mnemonic(a->text());
        EXPECT_FALSE(m.isNull()) << where.toStdString() << ": " << a->text().toStdString() << " has no letter";
        if (m.isNull())
            continue;
        EXPECT_FALSE(seen.contains(m)) << where.toStdString() << ": " << a->text().toStdString() << " and "
                                       << seen.value(m).toStdString() << " share '" << QString(m).toStdString() << "'";
        seen.insert(m, a->text());
        if (a->menu())
            expectUniqueMnemonics(a->menu()->actions(), where + QStringLiteral(" > ") + a->text());
    }
}

} // namespace

// A repeated letter only moves the highlight: Alt+T then R would not open
// Registration Data Entry. Every menu of the shipped layout is walked.
TEST_F(FrameTest, EveryMenuItemOfTheShippedLayoutHasALetterOfItsOwn)
{
    expectUniqueMnemonics(window->menuBar()->actions(), QStringLiteral("menu bar"));
}

// A window closing itself (Cancel on its last new record, Exit, the end of a
// sending run) takes its frame along; tabbing onto the focus panel afterwards
// must not reach into a deleted window.
TEST_F(FrameTest, AWindowThatClosesItselfLeavesNoEmptyFrame)
{
    hub->execute(QStringLiteral("actShowRegEntry"));
    ASSERT_EQ(mdi()->subWindowList().size(), 1);
    TCustomChildForm* form = window->childWindows().first();
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mdi()->subWindowList().isEmpty());
    EXPECT_TRUE(window->childWindows().isEmpty());

    // The focus panel (Ctrl+Q's target) with no child, and with one again.
    if (auto* focus = window->findChild<QWidget*>(QStringLiteral("pnlFocus")))
        focus->setFocus(Qt::TabFocusReason);
    hub->execute(QStringLiteral("actShowRegEntry"));
    EXPECT_EQ(mdi()->subWindowList().size(), 1);
}

// Every command either runs or is disabled and says why; registering the
// window later enables it.
TEST_F(FrameTest, CommandsThatCannotRunAreDisabledWithTheirReason)
{
    struct Case {
        const char* action;
        bool available;
    };
    for (const Case& c : {Case{"actShowRegEntry", true}, Case{"actShowPIM", false}, Case{"actSendToATC", false},
                          Case{"actShowUpdateLog", false}, Case{"actShowErrorLog", true}}) {
        QObject* component = window->actionRegistry().componentFor(QString::fromLatin1(c.action));
        ASSERT_NE(component, nullptr) << c.action;
        auto* a = qobject_cast<QAction*>(component);
        ASSERT_NE(a, nullptr) << c.action;
        EXPECT_EQ(a->isEnabled(), c.available) << c.action;
        if (c.available) {
            EXPECT_FALSE(a->toolTip().contains(QLatin1String("version"))) << c.action << ": " << a->toolTip().toStdString();
        } else {
            EXPECT_FALSE(a->toolTip().isEmpty()) << c.action;
            EXPECT_EQ(a->statusTip(), a->toolTip()) << c.action;
        }
    }
    auto* calendar = qobject_cast<QAction*>(window->actionRegistry().componentFor(QStringLiteral("actShowPIM")));
    EXPECT_EQ(calendar->statusTip(), calendar->toolTip());
    for (QObject* o : calendar->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            EXPECT_TRUE(menu->toolTipsVisible());
        }
    }
    // Navigation buttons follow the same rule.
    auto* button = window->findChild<QToolButton*>(QStringLiteral("Menu_Calendar"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->toolTip().isEmpty());

    hub->registerWindow<SelfClosingWindow>(QStringLiteral("actShowPIM"));
    EXPECT_TRUE(calendar->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_NE(calendar->toolTip(), notInThisVersion());
}

// The main window opens maximised the first time and where it was left later;
// a child window the same, remembered per window.
TEST_F(FrameTest, WindowsOpenMaximisedFirstAndWhereTheyWereLeftLater)
{
    QWidget top;
    TWindowPlacement::restore(&top, QStringLiteral("frmProbe"));
    EXPECT_TRUE(top.isMaximized());
    top.showNormal();
    top.setGeometry(50, 60, 700, 500);
    TWindowPlacement::save(&top, QStringLiteral("frmProbe"));
    QWidget again;
    TWindowPlacement::restore(&again, QStringLiteral("frmProbe"));
    EXPECT_FALSE(again.isMaximized());
    EXPECT_EQ(again.size(), QSize(700, 500));

    hub->execute(QStringLiteral("actShowRegEntry"));
    QMdiSubWindow* sub = mdi()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    sub->showNormal();
    sub->setGeometry(10, 10, 640, 400);
    sub->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    hub->execute(QStringLiteral("actShowRegEntry"));
    sub = mdi()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->size(), QSize(640, 400));
}

#include "frame_test.moc"
