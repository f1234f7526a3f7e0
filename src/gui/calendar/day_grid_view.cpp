/*
 * Draws the week and month grids on the shared schedule view. showDate works out the first shown
 * day from the locale and hands the range to setDays. paintEvent gives each day a cell and lists
 * that day's shown appointments in it, and mouse and key events move the selected day or line. A
 * step to a day outside the shown range selects nothing; it emits dayStepped with that date,
 * leaving the owner to show a new range.
 */
#include "gui/calendar/day_grid_view.h"

#include "calendar/dmd_pim.h"

#include <QHash>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

namespace raz {

TDayGridView::TDayGridView(Mode mode, TdmdPIM& pim, QWidget* parent) : TScheduleView(pim, parent), m_mode(mode)
{
    setObjectName(mode == Mode::Week ? QStringLiteral("WeekView") : QStringLiteral("MonthView"));
    setAccessibleName(mode == Mode::Week ? QStringLiteral("Week view") : QStringLiteral("Month view"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Steps back from the date (week) or the month's first day (month) to the locale's first weekday.
// With Monday (1) first and a month starting on Thursday (4): (4 − 1 + 7) % 7 = 3, so the grid
// starts three days earlier.
QDate TDayGridView::firstShownDay(Mode mode, const QDate& date)
{
    const int firstDay = int(QLocale().firstDayOfWeek());
    const QDate from = mode == Mode::Week ? date : QDate(date.year(), date.month(), 1);
    return from.addDays(-((from.dayOfWeek() - firstDay + 7) % 7));
}

void TDayGridView::showDate(const QDate& date)
{
    // Kept as the first of the month so paintEvent can grey days from the neighbouring months.
    m_month = QDate(date.year(), date.month(), 1);
    const QDate first = firstShownDay(m_mode, date);
    setDays(first, shownDayCount(m_mode));
    // The date now lies in the shown range, so selectDay selects it rather than emitting
    // dayStepped.
    if (selectedDate() != date)
        selectDay(date);
}

QRect TDayGridView::cellRect(int index) const
{
    const QRect area = viewport()->rect();
    const int header = fontMetrics().height() + 6;
    const int w = area.width() / columns();
    const int h = (area.height() - header) / rows();
    const int c = index % columns();
    const int r = index / columns();
    // The last column takes the leftover width. For an area 703 wide, each column is 703 / 7 = 100
    // and the last is 703 − 600 = 103, so no strip is left at the right.
    return QRect(c * w, header + r * h, c == columns() - 1 ? area.width() - c * w : w, h);
}

int TDayGridView::lineHeight() const
{
    return fontMetrics().height() + 2;
}

void TDayGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const QColor line = palette().color(QPalette::Mid);
    const QLocale locale;
    const int header = fontMetrics().height() + 6;
    painter.fillRect(QRect(0, 0, viewport()->width(), header), palette().color(QPalette::Button));
    for (int c = 0; c < columns(); ++c) {
        const QRect cell = cellRect(c);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QRect(cell.left(), 0, cell.width(), header), Qt::AlignCenter,
                         locale.dayName(firstDay().addDays(c).dayOfWeek(), QLocale::LongFormat));
    }

    // Each day's lines, from one pass over the shown appointments.
    QHash<qint64, QList<TAppointment*>> byDay;
    // Each appointment goes into every shown day from its start date to its end date, clipped to
    // the grid. A multi-day appointment therefore appears in each of its days, keyed by Julian day
    // number.
    for (TAppointment* a : shownAppointments())
        for (QDate d = qMax(a->StartDate, firstDay()); d <= qMin(a->EndDate, lastDay()); d = d.addDays(1))
            byDay[d.toJulianDay()] << a;

    TAppointment* selected = selectedAppointment();
    const int lh = lineHeight();
    for (int i = 0; i < dayCount(); ++i) {
        const QDate day = firstDay().addDays(i);
        const QRect cell = cellRect(i);
        const bool isSelectedDay = day == selectedDate();
        if (isSelectedDay)
            painter.fillRect(cell, palette().color(QPalette::AlternateBase));
        painter.setPen(line);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        QFont f = font();
        f.setBold(isSelectedDay);
        painter.setFont(f);
        painter.setPen(m_mode == Mode::Month && day.month() != m_month.month() ? palette().color(QPalette::PlaceholderText)
                                                                                 : palette().color(QPalette::Text));
        // The week view titles every cell "MMM d"; the month view does so only for the first of a
        // month and shows a bare day number elsewhere.
        const QString title = m_mode == Mode::Week || day.day() == 1 ? locale.toString(day, QStringLiteral("MMM d"))
                                                                     : QString::number(day.day());
        painter.drawText(cell.adjusted(4, 1, -4, 0), Qt::AlignRight | Qt::AlignTop, title);
        painter.setFont(font());
        const QList<TAppointment*> lines = byDay.value(day.toJulianDay());
        // The number of lines that fit below the title row. For a cell 80 high with lh 18: (80 −
        // 18 − 2) / 18 = 3. With 5 lines, more is true and shown is 2, so the third row reads "+3
        // more".
        const int room = qMax(0, (cell.height() - lh - 2) / lh);
        const bool more = lines.size() > room;
        const int shown = more ? qMax(0, room - 1) : int(lines.size());
        for (int l = 0; l < shown; ++l) {
            TAppointment* a = lines[l];
            const QRect r(cell.left() + 3, cell.top() + lh + 1 + l * lh, cell.width() - 6, lh);
            if (a == selected)
                painter.fillRect(r, palette().color(hasFocus() ? QPalette::Highlight : QPalette::Midlight));
            painter.setPen(a == selected && hasFocus() ? palette().color(QPalette::HighlightedText)
                                                       : (a->isNotice() ? QColor(140, 80, 0) : palette().color(QPalette::Text)));
            // On the days after the start day the line shows "..." in place of a start time.
            const QString time = a->StartDate == day ? a->StartTime.toString(QStringLiteral("HH:mm")) : QStringLiteral("...");
            painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(time + QLatin1Char(' ') + a->Description, Qt::ElideRight, r.width()));
        }
        if (more) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(QRect(cell.left() + 3, cell.top() + lh + 1 + shown * lh, cell.width() - 6, lh),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("+%1 more").arg(lines.size() - shown));
        }
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

int TDayGridView::cellAt(const QPoint& pos) const
{
    for (int i = 0; i < dayCount(); ++i)
        if (cellRect(i).contains(pos))
            return i;
    return -1;
}

TAppointment* TDayGridView::lineAt(const QPoint& pos) const
{
    const int i = cellAt(pos);
    if (i < 0)
        return nullptr;
    const QRect cell = cellRect(i);
    const int line = (pos.y() - cell.top() - lineHeight() - 1) / lineHeight();
    if (pos.y() < cell.top() + lineHeight() + 1)
        return nullptr;
    const QDate day = firstDay().addDays(i);
    // The lines are looked up for this one day from the data module, not from the lists paintEvent
    // built.
    const QList<TAppointment*> lines = pim().between(schedule(), day, day);
    return line >= 0 && line < lines.size() ? lines[line] : nullptr;
}

void TDayGridView::selectDay(const QDate& date)
{
    // A date off the grid leaves the selection as it is and only announces the date.
    if (date < firstDay() || date > lastDay()) {
        Q_EMIT dayStepped(date);
        return;
    }
    setSelectedDate(date);
    // A newly selected day never keeps a line from the day before.
    selectAppointment(nullptr);
}

void TDayGridView::stepLine(int delta)
{
    const QList<TAppointment*> lines = pim().between(schedule(), selectedDate(), selectedDate());
    if (lines.isEmpty())
        return;
    const int at = int(lines.indexOf(selectedAppointment()));
    // With no line selected on the day, a step down starts at the first line and a step up at the
    // last. Otherwise the index is clamped, so at 0 with delta −1 it stays 0.
    const int next = at < 0 ? (delta > 0 ? 0 : int(lines.size()) - 1) : qBound(0, at + delta, int(lines.size()) - 1);
    selectAppointment(lines[next]);
}

void TDayGridView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const int i = cellAt(event->position().toPoint());
    if (i < 0)
        return;
    selectDay(firstDay().addDays(i));
    // Picks the line under the click, or none when the click lands on the title or below the last
    // line.
    selectAppointment(lineAt(event->position().toPoint()));
}

void TDayGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (TAppointment* a = lineAt(event->position().toPoint())) {
        selectAppointment(a);
        Q_EMIT activated(a);
    }
}

void TDayGridView::keyPressEvent(QKeyEvent* event)
{
    const QDate d = selectedDate();
    // 7 in the month view and 0 in the week view. Here 0 doubles as the signal that sends Up/Down
    // to stepLine.
    const int week = m_mode == Mode::Month ? 7 : 0;
    switch (event->key()) {
    case Qt::Key_Left: selectDay(d.addDays(-1)); return;
    case Qt::Key_Right: selectDay(d.addDays(1)); return;
    case Qt::Key_Up:
        if (week)
            selectDay(d.addDays(-week));
        else
            stepLine(-1);
        return;
    case Qt::Key_Down:
        if (week)
            selectDay(d.addDays(week));
        else
            stepLine(1);
        return;
    case Qt::Key_PageUp: stepLine(-1); return;
    case Qt::Key_PageDown: stepLine(1); return;
    // Rounds the days since the first shown day down to a multiple of 7 to reach the start of d's
    // grid row. With a first day of 30 March and d on 9 April, 10 days give 7, so Home goes to 6
    // April and End to 12 April.
    case Qt::Key_Home: selectDay(firstDay().addDays(firstDay().daysTo(d) / 7 * 7)); return;
    case Qt::Key_End: selectDay(firstDay().addDays(firstDay().daysTo(d) / 7 * 7 + 6)); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selectedAppointment())
            Q_EMIT activated(selectedAppointment());
        return;
    default: break;
    }
    // Keys not handled here go to the base view.
    TScheduleView::keyPressEvent(event);
}

} // namespace raz
