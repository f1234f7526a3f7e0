/*
 * Implements the calendar child window: a toolbar of actions, a month picker, and tabs holding a
 * day view, a week grid and a month grid. Each date change goes through selectDates. It clamps the
 * range, mirrors it in the picker, tints multi-day ranges and calls showSelection. showSelection
 * hands the range to the active view and asks the PIM to load the shown days plus a margin. The
 * views report selection, activation and day steps back through signals, and updateActions sets
 * Edit, Delete and Print from the active view's selected appointment. m_picking and m_anchor let a
 * Shift pick in the picker extend the range from the last plain pick.
 */
#include "gui/calendar/frm_calendar.h"

#include "app/clock.h"
#include "app/zazavizavidivav.h"
#include "calendar/appointment_times.h"
#include "calendar/dmd_pim.h"
#include "gui/app/default_printer.h"
#include "gui/calendar/day_grid_view.h"
#include "gui/calendar/day_view.h"
#include "gui/calendar/dlg_appointment.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QToolBar>
#include <QVBoxLayout>

namespace raz {

TfrmCalendar::TfrmCalendar(TdmdPIM& pim, QWidget* parent) : TCustomChildForm(parent), m_pim(pim)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    // Enter opens the selected appointment rather than moving on.
    setEnterAsTab(false);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbCalendar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addAction(QStringLiteral("actNew"), QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")), &TfrmCalendar::newAppointment);
    // Ctrl+T is Next's; editing takes Ctrl+E so that both shortcuts fire.
    addAction(QStringLiteral("actEdit"), QStringLiteral("Ed&it"), QKeySequence(QStringLiteral("Ctrl+E")), &TfrmCalendar::editAppointment);
    addAction(QStringLiteral("actDelete"), QStringLiteral("&Delete"), QKeySequence(QStringLiteral("Ctrl+D")), &TfrmCalendar::deleteAppointment);
    addAction(QStringLiteral("actPrint"), QStringLiteral("&Print"), QKeySequence(QStringLiteral("Ctrl+P")), &TfrmCalendar::print);
    m_toolBar->addSeparator();
    addAction(QStringLiteral("actPrevious"), QStringLiteral("Previou&s"), QKeySequence(QStringLiteral("Ctrl+S")), &TfrmCalendar::previous);
    addAction(QStringLiteral("actNext"), QStringLiteral("Nex&t"), QKeySequence(QStringLiteral("Ctrl+T")), &TfrmCalendar::next);
    m_toolBar->addSeparator();
    // Email gets no member slot; the lambda below opens the contact address instead.
    QAction* email = addAction(QStringLiteral("actEmail"), QStringLiteral("E&mail MOX"), QKeySequence(QStringLiteral("Ctrl+M")), nullptr);
    // The address is read once, at construction, and only when ZAZAVizavidivav::exists();
    // otherwise it stays empty and the action is disabled.
    const QString contact = ZAZAVizavidivav::exists() ? app().url(QStringLiteral("ContactURL")) : QString();
    connect(email, &QAction::triggered, this, [contact] { OpenURL(contact); });
    email->setEnabled(!contact.trimmed().isEmpty());
    if (!email->isEnabled())
        email->setToolTip(QStringLiteral("No contact address is set (ContactURL)"));
    QAction* help = addAction(QStringLiteral("actHelp"), QStringLiteral("&Help"), QKeySequence(QStringLiteral("Ctrl+H")), nullptr);
    // The form's own actHelp is a descendant of the main window too. The parent check skips it so
    // that the lambda never triggers itself. When the form is its own window, nothing happens.
    connect(help, &QAction::triggered, this, [this] {
        // The main window's help.
        if (QWidget* main = window(); main && main != this)
            if (auto* mainHelp = main->findChild<QAction*>(QStringLiteral("actHelp"), Qt::FindChildrenRecursively);
                mainHelp && mainHelp->parent() != this)
                mainHelp->trigger();
    });
    m_toolBar->addSeparator();
    addAction(QStringLiteral("actExit"), QStringLiteral("E&xit"), QKeySequence(QStringLiteral("Ctrl+X")), &TfrmCalendar::exit);

    m_picker = new QCalendarWidget(this);
    m_picker->setObjectName(QStringLiteral("calMonth"));
    m_picker->setAccessibleName(QStringLiteral("Dates"));
    m_picker->setToolTip(QStringLiteral("Shift+click or Shift+arrow selects several days for the day view"));
    m_picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_picker->setGridVisible(true);
    m_picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    const QString schedule = TdmdPIM::currentSchedule();
    m_day = new TDayView(pim, this);
    m_week = new TDayGridView(TDayGridView::Mode::Week, pim, this);
    m_month = new TDayGridView(TDayGridView::Mode::Month, pim, this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgViews"));
    m_pages->addTab(m_day, QStringLiteral("D&ay"));
    m_pages->addTab(m_week, QStringLiteral("W&eek"));
    m_pages->addTab(m_month, QStringLiteral("M&onth"));
    // The main window's menus take Alt+E and Alt+O: the pages also answer to Ctrl+1, 2, 3.
    for (int i = 0; i < 3; ++i) {
        auto* pick = new QAction(this);
        pick->setObjectName(QStringLiteral("actPage%1").arg(i + 1));
        // Pick i maps to Ctrl+1 for i = 0 (Day), Ctrl+2 for Week and Ctrl+3 for Month, matching
        // the tab order above.
        pick->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        // These shortcuts work only while focus is inside this form, like the toolbar actions.
        pick->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QWidget::addAction(pick);
        connect(pick, &QAction::triggered, this, [this, i] { showPage(Page(i)); });
        m_pages->setTabToolTip(i, QStringLiteral("Ctrl+%1").arg(i + 1));
    }
    // All three views get the same schedule and send their signals to the same slots.
    for (TScheduleView* v : {static_cast<TScheduleView*>(m_day), static_cast<TScheduleView*>(m_week),
                             static_cast<TScheduleView*>(m_month)}) {
        v->setSchedule(schedule);
        connect(v, &TScheduleView::selectionChanged, this, &TfrmCalendar::updateActions);
        connect(v, &TScheduleView::activated, this, &TfrmCalendar::activated);
        // A view stepping to another day becomes a one-day selection here.
        connect(v, &TScheduleView::dayStepped, this, [this](const QDate& d) { selectDates(d, d); });
    }
    // The week grid re-centres the selection only while its page is showing. The comparison with
    // m_first stops a repeat selectDates for a date that is already selected.
    connect(m_week, &TScheduleView::selectionChanged, this, [this] {
        if (page() == WeekPage && m_week->selectedDate() != m_first)
            selectDates(m_week->selectedDate(), m_week->selectedDate());
    });
    connect(m_month, &TScheduleView::selectionChanged, this, [this] {
        if (page() == MonthPage && m_month->selectedDate() != m_first)
            selectDates(m_month->selectedDate(), m_month->selectedDate());
    });
    // A tab switch applies the current range to the new page, which also reloads the PIM's range.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        showSelection();
        activeView()->setFocus();
    });
    connect(m_picker, &QCalendarWidget::selectionChanged, this, &TfrmCalendar::pickerChanged);
    connect(m_picker, &QCalendarWidget::activated, this, [this] { activeView()->setFocus(); });

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_picker);
    leftLayout->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(left);
    body->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(m_toolBar);
    layout->addLayout(body, 1);
    setMinimumSize(760, 460);
    resize(1100, 640);

    setTabOrder(m_picker, m_pages);
    // Stored appointments can change which appointment is selected, so the actions are recomputed.
    connect(&m_pim, &TdmdPIM::appointmentsChanged, this, &TfrmCalendar::updateActions);
    updateActions();
}

QAction* TfrmCalendar::addAction(const QString& name, const QString& text, const QKeySequence& key,
                                 void (TfrmCalendar::*slot)())
{
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The tooltip drops mnemonic ampersands and adds the native shortcut; "&New" with Ctrl+N gives
    // "New (Ctrl+N)".
    a->setToolTip(QString(text).remove(QLatin1Char('&')) + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                  QLatin1Char(')'));
    QWidget::addAction(a);
    m_toolBar->addAction(a);
    // Callers that pass no slot connect the action themselves.
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    return a;
}

QAction* TfrmCalendar::action(const QString& name) const
{
    // Direct children only, so actions belonging to the nested views are never matched.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TfrmCalendar::showEvent(QShowEvent* event)
{
    TCustomChildForm::showEvent(event);
    // Only the first show sets things up; later shows keep the user's page and dates.
    if (m_shown)
        return;
    m_shown = true;
    // On showing: today selected, the day page active; loads may begin.
    m_pim.CalendarShown();
    m_pages->setCurrentIndex(DayPage);
    const QDate today = Clock::today();
    selectDates(today, today);
    m_day->setFocus();
}

TfrmCalendar::Page TfrmCalendar::page() const
{
    return Page(m_pages->currentIndex());
}

void TfrmCalendar::showPage(Page page)
{
    m_pages->setCurrentIndex(int(page));
}

TScheduleView* TfrmCalendar::activeView() const
{
    // Every tab holds a TScheduleView, so the static cast holds.
    return static_cast<TScheduleView*>(m_pages->currentWidget());
}

TAppointment* TfrmCalendar::selectedAppointment() const
{
    return activeView()->selectedAppointment();
}

void TfrmCalendar::selectDates(const QDate& first, const QDate& last)
{
    // An invalid start is ignored entirely.
    if (!first.isValid())
        return;
    m_first = first;
    // An invalid last date, or one before the start, collapses the range to one day. A longer
    // range is cut to MaxSelectedDays days counted from first.
    m_last = last.isValid() && last >= first ? qMin(last, first.addDays(MaxSelectedDays - 1)) : first;
    // During a picker change, the picker and the anchor already hold the user's choice. Otherwise
    // the anchor resets and the picker moves with its signals blocked, so pickerChanged does not
    // re-enter.
    if (!m_picking) {
        m_anchor = m_first;
        const QSignalBlocker block(m_picker);
        m_picker->setSelectedDate(m_first);
    }
    markPicker(m_first, m_last);
    showSelection();
}

void TfrmCalendar::markPicker(const QDate& first, const QDate& last)
{
    // Clears the previous tint before marking the new range.
    if (m_markedFirst.isValid())
        for (QDate d = m_markedFirst; d <= m_markedLast; d = d.addDays(1))
            m_picker->setDateTextFormat(d, QTextCharFormat());
    m_markedFirst = first;
    m_markedLast = last;
    // A single day gets no tint; the picker's own selection shows it.
    if (first == last)
        return;
    QTextCharFormat marked;
    marked.setBackground(palette().color(QPalette::Highlight).lighter(160));
    for (QDate d = first; d <= last; d = d.addDays(1))
        m_picker->setDateTextFormat(d, marked);
}

void TfrmCalendar::pickerChanged()
{
    const QDate picked = m_picker->selectedDate();
    // m_picking keeps selectDates from resetting the anchor or writing back into the picker while
    // it changes.
    m_picking = true;
    // Shift extends from the anchor in either direction. With the anchor on the 10th, a Shift pick
    // on the 6th selects the 6th to the 10th, and the anchor stays.
    if ((QApplication::keyboardModifiers() & Qt::ShiftModifier) && m_anchor.isValid())
        selectDates(qMin(m_anchor, picked), qMax(m_anchor, picked));
    else {
        m_anchor = picked;
        selectDates(picked, picked);
    }
    m_picking = false;
}

void TfrmCalendar::showSelection()
{
    if (!m_first.isValid())
        return;
    QDate from, to;
    switch (page()) {
    case DayPage:
        // The count is inclusive: the 6th to the 10th gives 5 days.
        m_day->setDays(m_first, int(m_first.daysTo(m_last)) + 1);
        from = m_first;
        to = m_last;
        break;
    case WeekPage:
        // The week and month grids use only the first date; the span they show comes from the view
        // itself.
        m_week->showDate(m_first);
        from = m_week->firstDay();
        to = m_week->lastDay();
        break;
    case MonthPage:
        m_month->showDate(m_first);
        from = m_month->firstDay();
        to = m_month->lastDay();
        break;
    }
    // Loads LoadMargin extra days on each side of the shown span.
    m_pim.LoadRange(from.addDays(-LoadMargin), to.addDays(LoadMargin));
    updateActions();
}

void TfrmCalendar::updateActions()
{
    TAppointment* a = selectedAppointment();
    const QString none = QStringLiteral("Select an appointment first");
    // Edit, Delete and Print are all enabled only while an appointment is selected.
    for (const char* name : {"actEdit", "actDelete", "actPrint"}) {
        QAction* act = action(QString::fromLatin1(name));
        act->setEnabled(a != nullptr);
        act->setStatusTip(a ? QString() : none);
    }
    QAction* del = action(QStringLiteral("actDelete"));
    // A notice can never be deleted, whatever is selected.
    if (a && a->isNotice()) {
        del->setEnabled(false);
        del->setToolTip(QString::fromLatin1(TdmdPIM::NoticeReadOnlyText));
    } else {
        del->setToolTip(a ? QStringLiteral("Delete (Ctrl+D)") : QStringLiteral("Delete (Ctrl+D): select an appointment first"));
    }
    action(QStringLiteral("actEdit"))->setToolTip(a ? QStringLiteral("Edit (Ctrl+E)") : QStringLiteral("Edit (Ctrl+E): select an appointment first"));
    action(QStringLiteral("actPrint"))->setToolTip(a ? QStringLiteral("Print the day view (Ctrl+P)")
                                                     : QStringLiteral("Print (Ctrl+P): select an appointment first"));
}

void TfrmCalendar::newAppointment()
{
    TAppointmentTimes::Span span;
    // On the day page, selected cells set the span of the new appointment. Otherwise
    // TAppointmentTimes::newOnDay picks times on the view's selected date from the current clock.
    if (page() == DayPage && m_day->hasCellSelection()) {
        const QDateTime s = m_day->selectionStart(), e = m_day->selectionEnd();
        span = {s.date(), s.time(), e.date(), e.time()};
    } else {
        span = TAppointmentTimes::newOnDay(activeView()->selectedDate(), Clock::now());
    }
    // The appointment exists in the PIM before the dialog opens; Cancel does not remove it.
    TAppointment& a = m_pim.NewAppointment(QStringLiteral("New Appointment"), 15, false, span.startDate, span.startTime,
                                           span.endDate, span.endTime);
    activeView()->selectAppointment(&a);
    TdlgAppointment::Execute(m_pim, a, this);
    updateActions();
}

void TfrmCalendar::activated(TAppointment* appointment)
{
    if (appointment) {
        TdlgAppointment::Execute(m_pim, *appointment, this);
        updateActions();
    } else if (page() == DayPage) {
        newAppointment();
    }
}

void TfrmCalendar::editAppointment()
{
    if (TAppointment* a = selectedAppointment()) {
        TdlgAppointment::Execute(m_pim, *a, this);
        updateActions();
    }
}

void TfrmCalendar::deleteAppointment()
{
    // The selection may be null here; after the call the actions are recomputed.
    m_pim.DeleteSelected(selectedAppointment());
    updateActions();
}

QList<QImage> TfrmCalendar::printPages(const QSize& pageSize) const
{
    QList<QImage> pages;
    // All day-view rows are printed in chunks of PrintRowsPerPage per page; qMin gives the last
    // page the remainder.
    for (int first = 0; first < TDayView::Rows; first += PrintRowsPerPage) {
        QImage image(pageSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont f = painter.font();
        // The font scales with page height but never drops below 12 px; a page 1600 px high gives
        // 20 px.
        f.setPixelSize(qMax(12, pageSize.height() / 80));
        painter.setFont(f);
        const int rows = qMin(PrintRowsPerPage, TDayView::Rows - first);
        // The margin is 1/30 of the page width, on all four sides.
        const int margin = pageSize.width() / 30;
        m_day->render(painter, QRect(margin, margin, pageSize.width() - 2 * margin, pageSize.height() - 2 * margin), first,
                      rows, true);
        pages << image;
    }
    return pages;
}

void TfrmCalendar::print()
{
    // Matches the action's enabled state: nothing prints without a selected appointment.
    if (!selectedAppointment())
        return;
    DefaultPrinter::printImages(printPages(), QStringLiteral("Calendar"));
}

void TfrmCalendar::step(int direction)
{
    switch (page()) {
    case DayPage: {
        // On the day page a step moves by the range length: the 6th to the 10th goes to the 11th
        // to the 15th.
        const int days = int(m_first.daysTo(m_last)) + 1;
        selectDates(m_first.addDays(direction * days), m_last.addDays(direction * days));
        break;
    }
    // On the week page a step moves one week from the start and selects a single day.
    case WeekPage: selectDates(m_first.addDays(7 * direction), m_first.addDays(7 * direction)); break;
    case MonthPage: {
        // Past December or before January the year changes with the month.
        const QDate d = m_first.addMonths(direction);
        selectDates(d, d);
        break;
    }
    }
}

void TfrmCalendar::exit()
{
    // Inside the main window the frame goes with the window, not only its contents.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void TfrmCalendar::previous()
{
    step(-1);
}

void TfrmCalendar::next()
{
    step(1);
}

} // namespace raz
