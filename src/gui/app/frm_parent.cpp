/*
 * The main window holds a menu bar and a navigation pane built from the project's menu layout, an
 * MDI work area for child forms, a four-panel status bar and an optional tray icon. Clicks on menu
 * items, pages, buttons and the message link go through Dispatch to m_registry, which maps each
 * component to an action name. OpenChild keeps at most one form per window class in m_children and
 * records the action that first opened it in m_childActions. Activation notices from those forms
 * then pick the navigation page to show and move the form's panel into it. Sign-on, options,
 * overnight work and the captions come from optional callbacks in m_services. startUp must run
 * after construction to sign on and start the overnight timer.
 */
#include "gui/app/frm_parent.h"

#include "app/install_layout.h"

#include "ui_frm_parent.h"

#include "app/support_links.h"
#include "app/app_events.h"
#include "app/clock.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "gui/app/about_dialog.h"
#include "gui/app/availability.h"
#include "gui/app/default_printer.h"
#include "gui/app/hover_link.h"
#include "gui/app/image_list.h"
#include "gui/app/menu_builder.h"
#include "gui/app/navigation_pane.h"
#include "gui/app/raz_application.h"
#include "gui/app/window_placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QUrl>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace raz {

namespace {

// Drops mnemonic ampersands so that captions compare as they are shown, e.g. "&Accounting" becomes
// "Accounting".
QString stripAmp(QString s)
{
    s.remove(QLatin1Char('&'));
    return s;
}

// Links of the maker's site that are not in the URL table.
QString projectText(const char* key)
{
    // Reads the key from the Project section of the project ini; the result is empty when the key
    // is absent.
    return app().ProjectIni().readText(QString::fromLatin1(key), QString(), QStringLiteral("Project"));
}

// Scoped busy cursor: set on construction and restored on destruction, also on an early return.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmParent::TfrmParent(QWidget* parent) : TCustomParentForm(parent), ui(std::make_unique<Ui::frmParent>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmParent"));
    setWindowTitle(app().title());
    setWindowIcon(QIcon::fromTheme(QStringLiteral("x-office-document")));
    ui->mnuMain->setNativeMenuBar(false);
    // BuildMenus shows the pane again only when the layout gives it at least one page.
    ui->nvpMain->hide(); // until built
    ui->splMain->setStretchFactor(1, 1);
    ui->mdiMain->setObjectName(QStringLiteral("pnlWork"));

    // Status bar: station type, hint, user, company.
    for (int i = 0; i < 4; ++i) {
        // Panel 0 shows the station type, 1 the hint, 2 the user and 3 the company. Panels 0 and 1
        // sit on the left, with 1 taking the spare width; 2 and 3 are permanent on the right.
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("sbrPanel%1").arg(i));
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
    }
    statusBar()->addWidget(m_panels[0]);
    statusBar()->addWidget(m_panels[1], 1);
    statusBar()->addPermanentWidget(m_panels[2]);
    statusBar()->addPermanentWidget(m_panels[3]);
    // Temporary messages such as printScreen's PDF path land in the hint panel. When a message
    // ends, messageChanged sends an empty text, which clears the panel.
    connect(statusBar(), &QStatusBar::messageChanged, m_panels[1], &QLabel::setText);

    setUpActions();
    setUpTray();

    m_overnight.setObjectName(QStringLiteral("tmrOvernight"));
    // The interval is set here, but the timer starts only in startUp after sign-on.
    m_overnight.setInterval(OvernightInterval);
    connect(&m_overnight, &QTimer::timeout, this, &TfrmParent::overnightTick);

    connect(ui->mdiMain, &QMdiArea::subWindowActivated, this, &TfrmParent::subWindowActivated);
    connect(ui->lblMsg, &THoverLink::clicked, this, [this] { Dispatch(ui->lblMsg); });
    // The banner link is registered like any menu item, so clicking it dispatches actShowMessage.
    m_registry.add(QStringLiteral("actShowMessage"), ui->lblMsg);

    auto& events = TAppEvents::instance();
    connect(&events, &TAppEvents::importAdded, this, &TfrmParent::importAdded);

    // Filtering the whole application lets eventFilter catch Print key releases from any widget;
    // pnlFocus is watched for focus entering it.
    qApp->installEventFilter(this);
    ui->pnlFocus->installEventFilter(this);
    // updateWindowCommands then disables the window commands, since no child is open yet.
    BuildMenus(MenuLayout::read(app().ProjectIni()));
    updateWindowCommands();
}

TfrmParent::~TfrmParent()
{
    // The children go down with the window: no more notices into it.
    qApp->removeEventFilter(this);
    // Stops subWindowActivated from running while the area takes down its sub-windows.
    disconnect(ui->mdiMain, nullptr, this, nullptr);
    // Every child form, framed or not yet (or no longer) in a frame.
    for (TCustomChildForm* child : findChildren<TCustomChildForm*>()) {
        // Each form, framed or not, loses its callback and its connections, so nothing calls
        // childNotice into a window being destroyed.
        child->setCallback({});
        disconnect(child, nullptr, this, nullptr);
    }
    // Detaches the banner target set in startUp, but only while ZAZAVizavidivav::exists() is true.
    if (ZAZAVizavidivav::exists())
        app().messageIndicator().setTarget({});
}

void TfrmParent::setUpActions()
{
    connect(ui->actChangeUser, &QAction::triggered, this, &TfrmParent::changeUserCompany);
    connect(ui->actCloseChild, &QAction::triggered, ui->mdiMain, &QMdiArea::closeActiveSubWindow);
    connect(ui->actCloseAll, &QAction::triggered, this, [this] {
        // One by one, until none is left or one refuses.
        while (QMdiSubWindow* w = ui->mdiMain->activeSubWindow() ? ui->mdiMain->activeSubWindow()
                                  : (ui->mdiMain->subWindowList().isEmpty() ? nullptr : ui->mdiMain->subWindowList().first())) {
            // If the count did not drop after a close and the flush of deferred deletes, the
            // window refused or stayed; the loop stops rather than spinning on it.
            const auto before = ui->mdiMain->subWindowList().size();
            w->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (ui->mdiMain->subWindowList().size() >= before)
                break;
        }
    });
    connect(ui->actExit, &QAction::triggered, this, &QWidget::close);
    // After the options window, the status panels and the tray check marks are read again from the
    // settings.
    connect(ui->actOptions, &QAction::triggered, this, [this] {
        if (m_services.showOptions)
            m_services.showOptions();
        refreshStatus();
        if (m_actMinimizeToTray) {
            m_actMinimizeToTray->setChecked(app().MinimizeToTray());
            m_actImportImmediate->setChecked(app().ImportImmediate());
            m_actLoadWithWindows->setChecked(app().LoadWithWindows());
            // Starting with the desktop session is set in the options, not here.
            m_actLoadWithWindows->setEnabled(false);
        }
    });
    connect(ui->actCascade, &QAction::triggered, ui->mdiMain, &QMdiArea::cascadeSubWindows);
    connect(ui->actTile, &QAction::triggered, ui->mdiMain, &QMdiArea::tileSubWindows);
    connect(ui->actArrange, &QAction::triggered, this, [this] {
        // Minimised windows line up along the bottom.
        const auto list = ui->mdiMain->subWindowList();
        // Minimised windows are placed left to right along the viewport's bottom edge, each at the
        // summed widths of those before it; two 160-wide icons land at x 0 and 160. Other windows
        // stay where they are.
        int x = 0;
        for (QMdiSubWindow* w : list) {
            if (w->isMinimized()) {
                w->move(x, ui->mdiMain->viewport()->height() - w->height());
                x += w->width();
            }
        }
    });
    connect(ui->actMinimizeAll, &QAction::triggered, this, [this] {
        for (QMdiSubWindow* w : ui->mdiMain->subWindowList())
            w->showMinimized();
    });
    connect(ui->mnuWindow, &QMenu::aboutToShow, this, &TfrmParent::updateWindowMenu);

    const auto& p = app().project();
    ui->actHelp->setText(p.StateName + QLatin1Char(' ') + p.ProductName + QStringLiteral(" &Help"));
    ui->actHelp->setShortcut(QKeySequence::HelpContents);
    ui->actHelp->setIcon(TImageList::icon(16));
    ui->actAbout->setIcon(TImageList::icon(17));
    ui->actExit->setIcon(TImageList::icon(18));
    ui->actOptions->setIcon(TImageList::icon(21));
    // The first Help item opens the installed user guide (the help link when there is none).
    const QString guide = InstallLayout(app().ExePath()).docFile(QStringLiteral("user-guide.html"));
    connect(ui->actHelp, &QAction::triggered, this, [this, guide] {
        openSetting(guide.isEmpty() ? app().url(QStringLiteral("HelpURL")) : QUrl::fromLocalFile(guide).toString());
    });
    // Items whose links the settings leave empty are hidden; the release notes
    // fall back to the installed NEWS.
    const QString news = InstallLayout(app().ExePath()).docFile(QStringLiteral("NEWS"));
    ui->actSupportWeb->setVisible(!app().url(QStringLiteral("SupportURL")).isEmpty());
    ui->actEmail->setVisible(!app().url(QStringLiteral("ContactURL")).isEmpty());
    ui->actLiveChat->setVisible(!projectText("ChatURL").isEmpty());
    ui->actReleaseNotes->setVisible(!projectText("ReleaseNotesURL").isEmpty() || !news.isEmpty());
    ui->actHelp->setVisible(!guide.isEmpty() || !app().url(QStringLiteral("HelpURL")).isEmpty());
    connect(ui->actSupportWeb, &QAction::triggered, this, [this] {
        QString url = app().url(QStringLiteral("SupportURL"));
        if (url.isEmpty())
            return;
        // The host token is optional; supportWeb gets an empty one when that service is not set.
        const QString token = m_services.hostToken ? m_services.hostToken() : QString();
        openSetting(supportlinks::supportWeb(url, token));
    });
    connect(ui->actEmail, &QAction::triggered, this, [this] { openSetting(app().url(QStringLiteral("ContactURL"))); });
    connect(ui->actLiveChat, &QAction::triggered, this, [this] {
        const QString base = projectText("ChatURL");
        if (base.isEmpty())
            return;
        const QString name = m_services.liveChatName ? m_services.liveChatName() : QString();
        const QString cmf = m_services.cmf ? m_services.cmf() : QString();
        openSetting(supportlinks::liveChat(base, name, cmf));
    });
    connect(ui->actReleaseNotes, &QAction::triggered, this, [this] {
        const QString base = projectText("ReleaseNotesURL");
        // With ReleaseNotesURL set, a fixed document path is appended to it. Otherwise the
        // installed NEWS file is opened, and with neither nothing happens.
        if (!base.isEmpty())
            openSetting(base + QStringLiteral("/HELP/ORBEX") + QStringLiteral("0412") + QStringLiteral("_CL.PDF"));
        else if (const QString notes = InstallLayout(app().ExePath()).docFile(QStringLiteral("NEWS")); !notes.isEmpty())
            openSetting(QUrl::fromLocalFile(notes).toString());
    });
    connect(ui->actAbout, &QAction::triggered, this, &TfrmParent::showAbout);

    // Ctrl+Q puts the focus into the active child window.
    auto* focusChild = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(focusChild, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* w = ui->mdiMain->activeSubWindow(); w && w->widget())
            w->widget()->setFocus(Qt::ShortcutFocusReason);
    });
}

void TfrmParent::setUpTray()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("pmTray"));
    // The three checkable items write straight to the application settings on every toggle.
    m_actMinimizeToTray = m_trayMenu->addAction(QStringLiteral("Hide Task Bar when Minimized"));
    m_actImportImmediate = m_trayMenu->addAction(QStringLiteral("Process Immediately"));
    m_actLoadWithWindows = m_trayMenu->addAction(QStringLiteral("Launch with Windows"));
    // Launch with Windows stays hidden; after the options window, actOptions only refreshes its
    // check mark and disables it.
    m_actLoadWithWindows->setVisible(false);
    m_trayMenu->addSeparator();
    QAction* open = m_trayMenu->addAction(QStringLiteral("Open Application"));
    // The default action is the one a platform may show in bold or run on a plain activation of
    // the menu.
    m_trayMenu->setDefaultAction(open);
    QAction* importDeals = m_trayMenu->addAction(QStringLiteral("Import Deals"));
    m_trayMenu->addSeparator();
    QAction* exitApp = m_trayMenu->addAction(QStringLiteral("Exit"));
    for (QAction* a : {m_actMinimizeToTray, m_actImportImmediate, m_actLoadWithWindows})
        a->setCheckable(true);
    m_actMinimizeToTray->setChecked(app().MinimizeToTray());
    m_actImportImmediate->setChecked(app().ImportImmediate());
    m_actLoadWithWindows->setChecked(app().LoadWithWindows());
    connect(m_actMinimizeToTray, &QAction::toggled, this, [](bool on) { app().setMinimizeToTray(on); });
    connect(m_actImportImmediate, &QAction::toggled, this, [](bool on) { app().setImportImmediate(on); });
    connect(m_actLoadWithWindows, &QAction::toggled, this, [](bool on) { app().setLoadWithWindows(on); });
    connect(open, &QAction::triggered, this, &TfrmParent::bringToFront);
    // The window is brought up before importRequested is emitted, and pending events are processed
    // at once after it.
    connect(importDeals, &QAction::triggered, this, [this] {
        bringToFront();
        Q_EMIT TAppEvents::instance().importRequested();
        QApplication::processEvents();
    });
    connect(exitApp, &QAction::triggered, this, &QWidget::close);

    // Slot 0 is the normal icon and slot 1 the alternate that cycleTrayIcon swaps in once a
    // second.
    m_trayIcons[0] = windowIcon();
    m_trayIcons[1] = TImageList::icon(13);
    m_trayCycle.setInterval(1000);
    connect(&m_trayCycle, &QTimer::timeout, this, &TfrmParent::cycleTrayIcon);

    // The tray is optional: off when the project does not use it or the
    // desktop has none.
    if (!app().project().UseSystemTray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Reached only when the tray is used and available. Otherwise m_tray stays null while the menu
    // and timers still exist, and every later tray use checks m_tray.
    m_tray = new QSystemTrayIcon(m_trayIcons[0], this);
    m_tray->setObjectName(QStringLiteral("ctiMain"));
    m_tray->setToolTip(app().stateProductTitle());
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            bringToFront();
    });
    m_tray->show();
}

void TfrmParent::BuildMenus(const MenuLayout& layout)
{
    // The builder fills the menu bar and the navigation pane and registers each component with its
    // action in m_registry; the three callbacks route clicks back to this window.
    MenuBuilder builder(ui->mnuMain, ui->nvpMain, m_registry,
                        {[this](QAction* a) { menuClicked(a); }, [this](TNavigationPage* p) { pageClicked(p); },
                         [this](QToolButton* b) { buttonClicked(b); }});
    builder.build(layout);
    // A layout without a message item keeps the one found by an earlier build.
    if (builder.messageItem())
        m_messageItem = builder.messageItem();
    // Layout problems are only logged; the menus are still built from what was valid.
    for (const QString& problem : layout.problems)
        app().LogError(problem, QStringLiteral("BuildMenus"));
    refreshAvailability();
    ui->nvpMain->setVisible(!ui->nvpMain->pages().isEmpty());
    if (!ui->nvpMain->pages().isEmpty())
        ui->nvpMain->showPage(ui->nvpMain->pages().first());
    // When the pane shows, panel 0 is at least as wide as the pane's minimum width; otherwise it
    // has no minimum.
    m_panels[0]->setMinimumWidth(ui->nvpMain->isVisible() ? ui->nvpMain->minimumWidth() : 0);
}

bool TfrmParent::startUp()
{
    RazApplication::setErrorHandlerInstalled(app().project().EnhancedExceptionHandling);
    // With no sign-on service set, startup counts as signed on. A refusal returns false before the
    // timer, the banner target or the date are touched.
    const bool signedOn = m_services.changeUserCompany ? m_services.changeUserCompany(false) : true;
    if (!signedOn)
        return false;
    m_signedOn = true;
    m_overnight.start();
    QWidget* banner = ui->pnlMsg;
    app().messageIndicator().setTarget([banner](bool visible) { banner->setVisible(visible); });
    // A value below 100 days is no date.
    const QDateTime last = app().LastDateProcessed();
    // An invalid date, or any date before 9 April 1900 (30 December 1899 plus 100 days), is
    // replaced by the current time.
    if (!last.isValid() || last.date() < QDate(1899, 12, 30).addDays(100))
        app().setLastDateProcessed(Clock::now());
    refreshAfterSignOn();
    return true;
}

bool TfrmParent::Dispatch(QObject* component)
{
    return m_registry.dispatch(component);
}

void TfrmParent::RefreshNavigation()
{
    // The first page is shown and dispatched as if clicked, so its action runs again. Nothing
    // happens when there are no pages.
    const auto pages = ui->nvpMain->pages();
    if (pages.isEmpty())
        return;
    WaitCursor wait;
    TNavigationPage* first = pages.first();
    ui->nvpMain->showPage(first);
    Dispatch(first);
}

void TfrmParent::ShowPageFor(const QString& action)
{
    for (TNavigationPage* page : ui->nvpMain->pages()) {
        // First choice is a page whose own action matches. An empty action never matches a page,
        // so it falls through to the default page.
        if (m_registry.actionFor(page) == action && !action.isEmpty()) {
            ui->nvpMain->showPage(page);
            return;
        }
    }
    // A window opened by one of a page's buttons shows that page: its
    // commands stay at hand instead of an empty pane.
    for (TNavigationPage* page : ui->nvpMain->pages()) {
        for (QToolButton* b : page->buttons()) {
            if (!action.isEmpty() && m_registry.actionFor(b) == action) {
                ui->nvpMain->showPage(page);
                return;
            }
        }
    }
    // The default page shows the active child's title only when the action is known to the
    // registry or opened a child; otherwise the caption is empty.
    TNavigationPage* def = ui->nvpMain->defaultPage();
    const bool known = m_registry.componentFor(action) != nullptr || m_childActions.values().contains(action);
    def->setCaption(known && activeChild() ? activeChild()->windowTitle() : QString());
    ui->nvpMain->showPage(def);
}

TCustomChildForm* TfrmParent::OpenChild(const QString& action, const QString& windowClass, const ChildFactory& make)
{
    // operator[] inserts an empty slot for a new class. The QPointer reads null once its form is
    // destroyed, so the next call builds a fresh form; a null result from the factory returns null
    // and leaves the slot empty.
    QPointer<TCustomChildForm>& slot = m_children[windowClass];
    if (!slot) {
        TCustomChildForm* form = make();
        if (!form)
            return nullptr;
        slot = form;
        // The action is recorded only when the form is created, so a later open through another
        // action keeps the first action.
        m_childActions.insert(windowClass, action);
        form->setCallback([this](TCustomChildForm* f, TCustomChildForm::Notice n) { childNotice(f, n); });
        QMdiSubWindow* sub = ui->mdiMain->addSubWindow(form);
        // Closing the frame deletes it and the form inside it, which empties the slot.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(form->windowIcon());
        sub->setObjectName(windowClass + QStringLiteral("Frame"));
        // Where the clerk left this window last time; maximised at first.
        sub->installEventFilter(this);
        // The frame carries the filter, so its Close event saves the placement under the form's
        // class name.
        TWindowPlacement::restore(sub, windowClass);
        // Connected before the frame's deleteLater, so the window commands are recounted when the
        // form goes.
        connect(form, &QObject::destroyed, this, &TfrmParent::updateWindowCommands);
        // However the window went, its frame goes too: never an empty shell.
        connect(form, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
    }
    // Reached for a new form and an existing one alike: the frame leaves the minimised state, is
    // activated and raised, and then the page, panel and commands follow.
    TCustomChildForm* form = slot;
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (sub) {
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
        ui->mdiMain->setActiveSubWindow(sub);
        sub->raise();
    }
    form->show();
    // Set directly, so a later subWindowActivated for this frame sees no change and sends no
    // second Activated.
    m_activeChild = form;
    ShowPageFor(action);
    moveNavPanel(form);
    updateWindowCommands();
    return form;
}

TCustomChildForm* TfrmParent::openChild(const QString& windowClass) const
{
    return m_children.value(windowClass);
}

QList<TCustomChildForm*> TfrmParent::childWindows() const
{
    QList<TCustomChildForm*> out;
    for (QMdiSubWindow* w : ui->mdiMain->subWindowList()) {
        if (auto* f = qobject_cast<TCustomChildForm*>(w->widget()))
            out.append(f);
    }
    return out;
}

TCustomChildForm* TfrmParent::activeChild() const
{
    QMdiSubWindow* w = ui->mdiMain->activeSubWindow();
    return w ? qobject_cast<TCustomChildForm*>(w->widget()) : nullptr;
}

bool TfrmParent::closeChildWindows()
{
    bool all = true;
    // Every window is asked to close, even after one refuses.
    for (QMdiSubWindow* w : ui->mdiMain->subWindowList()) {
        if (!w->close())
            all = false;
    }
    // Posted deletions are flushed so that closed frames have left subWindowList before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return all && ui->mdiMain->subWindowList().isEmpty();
}

void TfrmParent::childNotice(TCustomChildForm* form, TCustomChildForm::Notice notice)
{
    switch (notice) {
    case TCustomChildForm::Notice::Activated:
        ShowPageFor(m_childActions.value(QString::fromLatin1(form->metaObject()->className())));
        moveNavPanel(form);
        break;
    case TCustomChildForm::Notice::Deactivated:
        // The panel leaves any page holding it, the default page included, but only when the form
        // is no longer the active child.
        if (QWidget* panel = form->navPanel(); panel && form != activeChild()) {
            QList<TNavigationPage*> all = ui->nvpMain->pages();
            all << ui->nvpMain->defaultPage();
            for (TNavigationPage* page : all) {
                if (page->childPanel() == panel)
                    page->takeChildPanel();
            }
        }
        break;
    // On close, the form's panel is taken off every page, and the default page is shown with an
    // empty caption.
    case TCustomChildForm::Notice::Closed: {
        QList<TNavigationPage*> all = ui->nvpMain->pages();
        all << ui->nvpMain->defaultPage();
        for (TNavigationPage* page : all) {
            if (form->navPanel() && page->childPanel() == form->navPanel())
                page->takeChildPanel();
        }
        TNavigationPage* def = ui->nvpMain->defaultPage();
        def->setCaption(QString());
        ui->nvpMain->showPage(def);
        break;
    }
    }
}

void TfrmParent::moveNavPanel(TCustomChildForm* form)
{
    // Forms without a panel leave the pane alone. Otherwise the panel goes into the page now
    // showing, and the pane's client width follows the panel's preferred width.
    QWidget* panel = form->navPanel();
    if (!panel)
        return;
    TNavigationPage* page = ui->nvpMain->activePage();
    page->setChildPanel(panel);
    ui->nvpMain->setClientWidth(panel->sizeHint().width());
}

void TfrmParent::subWindowActivated(QMdiSubWindow* window)
{
    // A frame holding something other than a child form counts as no form, so switching to it only
    // deactivates the old form.
    auto* now = window ? qobject_cast<TCustomChildForm*>(window->widget()) : nullptr;
    if (now == m_activeChild)
        return;
    // Each real change sends exactly one Deactivated to the old form and then one Activated to the
    // new one.
    if (m_activeChild)
        m_activeChild->notify(TCustomChildForm::Notice::Deactivated);
    m_activeChild = now;
    if (now)
        now->notify(TCustomChildForm::Notice::Activated);
    updateWindowCommands();
}

void TfrmParent::menuClicked(QAction* item)
{
    Dispatch(item);
}

void TfrmParent::pageClicked(TNavigationPage* page)
{
    ui->nvpMain->showPage(page);
    // The page button is disabled while the action runs, so clicks on it during a long dispatch
    // are ignored; it is enabled again afterwards.
    QToolButton* button = ui->nvpMain->pageButton(page);
    if (button)
        button->setEnabled(false);
    Dispatch(page);
    if (button)
        button->setEnabled(true);
}

void TfrmParent::buttonClicked(QToolButton* button)
{
    // The button's page is shown before dispatch; the button is disabled during the dispatch for
    // the same reason as in pageClicked.
    for (TNavigationPage* page : ui->nvpMain->pages()) {
        if (page->buttons().contains(button))
            ui->nvpMain->showPage(page);
    }
    button->setEnabled(false);
    Dispatch(button);
    button->setEnabled(true);
}

void TfrmParent::changeUserCompany()
{
    // key() gives the window class that actShowReports opened, or an empty string if it never did.
    // While that form lives, changing the login is refused and its window is activated instead.
    if (TCustomChildForm* reports = m_children.value(m_childActions.key(QStringLiteral("actShowReports")))) {
        Prompt::current().warning(QStringLiteral(
            "Cannot process change login request at this time. Please close the Reports window and try again."));
        if (auto* sub = qobject_cast<QMdiSubWindow*>(reports->parentWidget()))
            ui->mdiMain->setActiveSubWindow(sub);
        return;
    }
    if (m_services.changeUserCompany)
        m_services.changeUserCompany(true);
    refreshAfterSignOn();
}

void TfrmParent::refreshAfterSignOn()
{
    refreshStatus();
    refreshAvailability();
    for (TNavigationPage* page : ui->nvpMain->pages()) {
        for (QToolButton* b : page->buttons()) {
            // Buttons captioned Accounting (ampersands ignored) show only when accountingEnabled
            // is set and returns true.
            if (stripAmp(b->text()) == QLatin1String("Accounting"))
                b->setVisible(m_services.accountingEnabled && m_services.accountingEnabled());
        }
    }
    RefreshNavigation();
}

void TfrmParent::setAvailabilityCheck(AvailabilityCheck check)
{
    m_availability = std::move(check);
    refreshAvailability();
}

void TfrmParent::refreshAvailability()
{
    for (const auto& [action, component] : m_registry.entries()) {
        // Without an availability check, every registered component takes notInThisVersion() as
        // its reason; a component is available only when its reason is empty.
        const QString why = m_availability ? m_availability(action) : notInThisVersion();
        if (auto* a = qobject_cast<QAction*>(component))
            setAvailable(a, why.isEmpty(), why);
        else if (auto* b = qobject_cast<QAbstractButton*>(component))
            setAvailable(b, why.isEmpty(), why);
    }
    setAvailable(ui->actOptions, bool(m_services.showOptions), QStringLiteral("The options window is not part of this version yet."));
    // Addresses that are blank or only whitespace disable their link.
    const auto link = [](QAction* a, const QString& address) {
        setAvailable(a, !address.trimmed().isEmpty(), QStringLiteral("No address is set up for this link."));
    };
    link(ui->actHelp, app().url(QStringLiteral("HelpURL")));
    link(ui->actSupportWeb, app().url(QStringLiteral("SupportURL")));
    link(ui->actEmail, app().url(QStringLiteral("ContactURL")));
    link(ui->actLiveChat, projectText("ChatURL"));
    link(ui->actReleaseNotes, projectText("ReleaseNotesURL"));
}

void TfrmParent::refreshStatus()
{
    m_panels[0]->setText(ZAZAVizavidivav::stationTypeName(app().StationType()));
    m_panels[2]->setText(app().UserName());
    m_panels[3]->setText(m_services.companyCaption ? m_services.companyCaption() : QString());
}

void TfrmParent::importAdded(int count)
{
    // A count below 2 stops the blinking and restores the normal tray icon. With 2 or more, a
    // balloon appears when there is a tray, e.g. "5 records are added to list.", and the blinking
    // starts.
    if (count < 2) {
        m_trayCycle.stop();
        m_trayImage = 0;
        if (m_tray)
            m_tray->setIcon(m_trayIcons[0]);
        return;
    }
    if (m_tray)
        m_tray->showMessage(app().stateProductTitle(), QString::number(count) + QStringLiteral(" records are added to list."));
    m_trayCycle.start();
}

bool TfrmParent::isTrayCycling() const
{
    return m_trayCycle.isActive();
}

void TfrmParent::cycleTrayIcon()
{
    // Flips between slots 0 and 1 on each tick.
    m_trayImage = 1 - m_trayImage;
    if (m_tray)
        m_tray->setIcon(m_trayIcons[m_trayImage]);
}

void TfrmParent::overnightTick()
{
    // Every tick refreshes the message indicator, including ticks during a run.
    if (m_services.messagePending)
        app().setMessageIndicator(m_services.messagePending());
    // Guards against re-entry: a tick delivered while overnightRun processes events stops here.
    if (m_overnightRunning)
        return;
    // The two phases are told apart only by the interval, so OvernightStartDelay and
    // OvernightInterval must differ. This second phase restores the normal interval and runs the
    // overnight work.
    if (m_overnight.interval() == OvernightStartDelay) {
        m_overnight.setInterval(OvernightInterval);
        m_overnightRunning = true;
        // The guard clears the running flag when the block leaves, also if overnightRun throws.
        struct Done {
            bool& running;
            ~Done() { running = false; }
        } done{m_overnightRunning};
        // The timer restarts only if the window is still signed on, and navigation is refreshed
        // after the run.
        m_overnight.stop(); // suspended while the run goes on
        if (m_services.overnightRun)
            m_services.overnightRun();
        if (m_signedOn)
            m_overnight.start();
        RefreshNavigation();
        return;
    }
    // First phase: once the current time passes the next daily processing time, the next tick is
    // scheduled after the start delay. Child windows are closed now; a refusal does not stop the
    // run.
    if (m_services.overnightRun && Clock::now() > app().NextDailyProcessingTime()) {
        m_overnight.setInterval(OvernightStartDelay);
        closeChildWindows();
    }
}

void TfrmParent::printScreen()
{
    WaitCursor wait;
    // The whole main window is grabbed. A non-empty PDF path from printImage is shown in the
    // status bar for 5 seconds.
    const QImage image = grab().toImage();
    const QString pdf = DefaultPrinter::printImage(image, windowTitle());
    if (!pdf.isEmpty())
        statusBar()->showMessage(pdf, 5000);
}

void TfrmParent::showAbout()
{
    TAboutDialog about(TAboutDialog::Mode::About, this);
    about.exec();
}

void TfrmParent::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

QMdiArea* TfrmParent::mdiArea() const
{
    return ui->mdiMain;
}

TNavigationPane* TfrmParent::navigationPane() const
{
    return ui->nvpMain;
}

QWidget* TfrmParent::messageBanner() const
{
    return ui->pnlMsg;
}

QLabel* TfrmParent::statusPanel(int index) const
{
    // Indexes outside 0 to 3 give null.
    return index >= 0 && index < 4 ? m_panels[index] : nullptr;
}

QMenu* TfrmParent::windowMenu() const
{
    return ui->mnuWindow;
}

void TfrmParent::updateWindowMenu()
{
    // The fixed commands, then one entry per open child window.
    const QList<QAction*> fixed = {ui->actCascade, ui->actTile, ui->actArrange, ui->actMinimizeAll};
    // Only entries flagged razWindowEntry are removed, so the designed items and the separators
    // stay.
    for (QAction* a : ui->mnuWindow->actions()) {
        if (!fixed.contains(a) && !a->isSeparator() && a->property("razWindowEntry").toBool()) {
            ui->mnuWindow->removeAction(a);
            a->deleteLater();
        }
    }
    int n = 1;
    for (QMdiSubWindow* w : ui->mdiMain->subWindowList()) {
        // Numbered from 1 in subWindowList order, which gives each entry a keyboard mnemonic.
        QAction* a = ui->mnuWindow->addAction(QStringLiteral("&%1 %2").arg(n++).arg(w->windowTitle()));
        a->setProperty("razWindowEntry", true);
        a->setCheckable(true);
        a->setChecked(w == ui->mdiMain->activeSubWindow());
        // The weak pointer makes an entry do nothing when its window closed after the menu was
        // built.
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w)
                ui->mdiMain->setActiveSubWindow(w);
        });
    }
}

void TfrmParent::updateWindowCommands()
{
    const bool any = !ui->mdiMain->subWindowList().isEmpty();
    for (QAction* a : {ui->actCloseChild, ui->actCloseAll, ui->actCascade, ui->actTile, ui->actArrange, ui->actMinimizeAll})
        a->setEnabled(any);
}

void TfrmParent::openSetting(const QString& url)
{
    TCustomChildForm::OpenURL(url);
}

bool TfrmParent::eventFilter(QObject* watched, QEvent* event)
{
    // The Print key is handled only when this window is active and the target is the focus widget,
    // so the application-wide filter reacts once instead of for each widget the event passes
    // through.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Print
        && QApplication::activeWindow() == this && watched == QApplication::focusWidget()) {
        printScreen();
        return true;
    }
    // A sub-window of this area saves its placement under its form's class name. The event is not
    // consumed, so the close goes on.
    if (event->type() == QEvent::Close)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && sub->widget() && sub->mdiArea() == ui->mdiMain)
            TWindowPlacement::save(sub, QString::fromLatin1(sub->widget()->metaObject()->className()));
    // Focus entering pnlFocus is passed into the active child's form.
    if (watched == ui->pnlFocus && event->type() == QEvent::FocusIn) {
        if (QMdiSubWindow* w = ui->mdiMain->activeSubWindow(); w && w->widget())
            w->widget()->setFocus(Qt::TabFocusReason);
    }
    return TCustomParentForm::eventFilter(watched, event);
}

void TfrmParent::changeEvent(QEvent* event)
{
    TCustomParentForm::changeEvent(event);
    // The hide is queued with a zero-delay timer rather than done inside the state-change
    // handling. It happens only with a tray and the minimise-to-tray setting on.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray && app().MinimizeToTray())
        QTimer::singleShot(0, this, &QWidget::hide);
}

void TfrmParent::showPlaced()
{
    TWindowPlacement::restore(this, objectName());
}

void TfrmParent::closeEvent(QCloseEvent* event)
{
    // The placements of the main window and of every open child are saved before the base handler
    // runs.
    TWindowPlacement::save(this, objectName());
    for (QMdiSubWindow* sub : ui->mdiMain->subWindowList())
        if (sub->widget())
            TWindowPlacement::save(sub, QString::fromLatin1(sub->widget()->metaObject()->className()));
    // Both timers stop, so no overnight run or tray blinking starts during shutdown.
    m_overnight.stop();
    m_trayCycle.stop();
    TCustomParentForm::closeEvent(event);
}

} // namespace raz
