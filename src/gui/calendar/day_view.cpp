/*
 * Draws a time grid of half-hour rows (Rows of them) under one column per shown day, with
 * appointments drawn as boxes that split the column into lanes where they overlap. A cell cursor
 * (m_column, m_anchor, m_cursor) marks a run of rows in one column. moveCursor and selectCells
 * keep that cursor in range, sync the selected date and select the appointment under the cursor;
 * selectionStart and selectionEnd turn it into times. render draws for both screen and print from
 * a first row and a row count, and paintEvent passes it the scrolled rows. The scroll bar counts
 * rows, not pixels.
 */
#include "gui/calendar/day_view.h"

#include "app/date_format.h"
#include "calendar/dmd_pim.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace raz {

TDayView::TDayView(TdmdPIM& pim, QWidget* parent) : TScheduleView(pim, parent)
{
    setObjectName(QStringLiteral("DayView"));
    setAccessibleName(QStringLiteral("Day view"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
}

void TDayView::setDays(const QDate& first, int count)
{
    const QDate before = selectedDate();
    TScheduleView::setDays(first, count);
    // The selected date's column in the new range, clamped. A selected date before the first day
    // gives a negative count, which becomes column 0.
    m_column = qBound(0, int(first.daysTo(selectedDate())), dayCount() - 1);
    // A change of selected date drops the cell highlight; the same date keeps the cursor rows in
    // its new column.
    if (before != selectedDate())
        m_hasCells = false;
}

int TDayView::rowHeight() const
{
    // Viewport height divided by RowsPerScreen and rounded. It is at least 1, so rowAt and
    // paintEvent never divide by zero.
    return qMax(1, int(std::lround(viewport()->height() / double(RowsPerScreen))));
}

int TDayView::headerHeight() const
{
    return fontMetrics().height() + 8;
}

int TDayView::gutterWidth() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 12;
}

QString TDayView::rowLabel(int row)
{
    // Two rows per hour: row 15 gives QTime(7, 30), shown as "07:30".
    return QTime(row / 2, (row % 2) * 30).toString(QStringLiteral("HH:mm"));
}

QDateTime TDayView::selectionStart() const
{
    const int row = qMin(m_anchor, m_cursor);
    // Starts at the lower of anchor and cursor, 1800 seconds per row; row 14 gives 07:00.
    return QDateTime(firstDay().addDays(m_column), QTime(0, 0).addSecs(row * 1800));
}

QDateTime TDayView::selectionEnd() const
{
    const int row = qMax(m_anchor, m_cursor) + 1;
    const QDate day = firstDay().addDays(m_column);
    // Ends at the boundary after the higher row. Past the last row it gives 23:59:59, because
    // adding a whole day's seconds to QTime(0, 0) would wrap to 00:00.
    return row >= Rows ? QDateTime(day, QTime(23, 59, 59)) : QDateTime(day, QTime(0, 0).addSecs(row * 1800));
}

void TDayView::selectCells(const QDate& day, int first, int last)
{
    // Clamped into the shown days, so a day off the grid selects the nearest column.
    m_column = qBound(0, int(firstDay().daysTo(day)), dayCount() - 1);
    m_anchor = qBound(0, first, Rows - 1);
    m_cursor = qBound(0, last, Rows - 1);
    m_hasCells = true;
    setSelectedDate(firstDay().addDays(m_column));
    selectAppointmentUnderCursor();
    viewport()->update();
}

QList<TDayView::Block> TDayView::layout() const
{
    QList<Block> blocks;
    const QList<TAppointment*> shown = shownAppointments();
    for (int c = 0; c < dayCount(); ++c) {
        const QDate day = firstDay().addDays(c);
        QList<Block> dayBlocks;
        QList<double> laneEnds;
        // Overlapping appointments share the column in lanes; a group of them
        // that overlap one another splits the width by its own lane count.
        qsizetype groupStart = 0;
        // −1 makes the day's first appointment open a new group; laneEnds holds the end row of the
        // last block in each lane.
        double groupEnd = -1;
        auto closeGroup = [&] {
            for (qsizetype i = groupStart; i < dayBlocks.size(); ++i)
                dayBlocks[i].lanes = int(laneEnds.size());
            groupStart = dayBlocks.size();
            laneEnds.clear();
        };
        for (TAppointment* a : shown) {
            if (!a->touches(day))
                continue;
            // Rows from midnight, so 09:15 gives 18.5. It is 0 when the appointment began on an
            // earlier day, and bottom is Rows when it runs past this day.
            const double top = a->StartDate < day ? 0.0 : QTime(0, 0).secsTo(a->StartTime) / 1800.0;
            double bottom = a->EndDate > day ? double(Rows) : QTime(0, 0).secsTo(a->EndTime) / 1800.0;
            bottom = qMax(bottom, top + 1.0); // a short appointment still shows one row
            // Starting at or after every block of the group has ended closes the group, which
            // fixes its lane count.
            if (top >= groupEnd)
                closeGroup();
            groupEnd = qMax(groupEnd, bottom);
            int lane = 0;
            // Takes the first lane whose last block ends by top. Say A covers rows 18–20, B 19–22
            // and C 20–21. A gets lane 0; B gets lane 1 because lane 0 ends at 20 > 19; C reuses
            // lane 0 because 20 is not > 20. All three get lanes = 2.
            while (lane < laneEnds.size() && laneEnds[lane] > top)
                ++lane;
            if (lane == laneEnds.size())
                laneEnds << bottom;
            else
                laneEnds[lane] = bottom;
            // lanes is left 0 here and set by closeGroup once the group is complete.
            dayBlocks << Block{a, c, top, qMin(bottom, double(Rows)), lane, 0};
        }
        // Closes the day's last group.
        closeGroup();
        blocks << dayBlocks;
    }
    return blocks;
}

void TDayView::render(QPainter& painter, const QRect& area, int firstRow, int rows, bool print) const
{
    // Sizes follow the painter's font, so the printed page scales with its own.
    const int header = painter.fontMetrics().height() + 8;
    const int gutter = painter.fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 12;
    // A fractional row height, so the rows fill a printed area exactly. Zero rows gives 1.0, which
    // avoids dividing by zero.
    const double rowH = rows > 0 ? double(area.height() - header) / rows : 1.0;
    const double colW = double(area.width() - gutter) / dayCount();
    const QColor line = print ? QColor(Qt::black) : palette().color(QPalette::Mid);
    const QColor text = print ? QColor(Qt::black) : palette().color(QPalette::Text);
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, print ? QColor(Qt::white) : palette().color(QPalette::Base));

    // Cells: working hours lighter, the selected range highlighted.
    for (int r = 0; r < rows; ++r) {
        const int row = firstRow + r;
        const double y = area.top() + header + r * rowH;
        for (int c = 0; c < dayCount(); ++c) {
            const QRectF cell(area.left() + gutter + c * colW, y, colW, rowH);
            // The cursor range is highlighted on screen only. Rows before 16 (08:00) and from 36
            // (18:00) are shaded as outside working hours.
            if (!print && m_hasCells && c == m_column && row >= qMin(m_anchor, m_cursor) && row <= qMax(m_anchor, m_cursor))
                painter.fillRect(cell, palette().color(hasFocus() ? QPalette::Highlight : QPalette::Midlight));
            else if (!print && (row < 16 || row >= 36))
                painter.fillRect(cell, palette().color(QPalette::AlternateBase));
        }
        painter.setPen(line);
        // Full-hour lines cross the gutter; half-hour lines start at it, and only full hours get a
        // label.
        painter.drawLine(QPointF(area.left() + (row % 2 ? gutter : 0), y), QPointF(area.right(), y));
        if (row % 2 == 0) {
            painter.setPen(text);
            painter.drawText(QRectF(area.left() + 2, y, gutter - 6, rowH), Qt::AlignRight | Qt::AlignTop, rowLabel(row));
        }
    }
    painter.setPen(line);
    const double bottom = area.top() + header + rows * rowH;
    painter.drawLine(QPointF(area.left(), bottom), QPointF(area.right(), bottom));
    for (int c = 0; c <= dayCount(); ++c) {
        // The last line is held at area.right() so the clip rect does not cut it off.
        const double x = qMin(area.left() + gutter + c * colW, double(area.right()));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, bottom));
    }

    // Appointments.
    TAppointment* selected = selectedAppointment();
    for (const Block& b : layout()) {
        // The block's rows relative to firstRow, clipped to the rows drawn. A block wholly outside
        // them is skipped.
        const double top = qMax(b.top, double(firstRow)) - firstRow;
        const double end = qMin(b.bottom, double(firstRow + rows)) - firstRow;
        if (end <= top)
            continue;
        // Leaves 4 px at each side of the column, so colW 108 with 2 lanes gives 50 each.
        const double laneW = (colW - 8) / b.lanes;
        const QRectF box(area.left() + gutter + b.column * colW + 4 + b.lane * laneW, area.top() + header + top * rowH + 1,
                         laneW - 2, (end - top) * rowH - 2);
        const bool isSelected = !print && b.appointment == selected;
        painter.setPen(QPen(print ? QColor(Qt::black) : (isSelected ? palette().color(QPalette::Highlight) : line),
                            isSelected ? 3 : 1));
        painter.setBrush(print ? QColor(Qt::white) : (b.appointment->isNotice() ? QColor(255, 244, 214) : QColor(222, 235, 255)));
        painter.drawRect(box);
        painter.setPen(print ? QColor(Qt::black) : QColor(Qt::black));
        const QString label = b.appointment->StartTime.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') +
                              b.appointment->Description;
        painter.drawText(box.adjusted(4, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label);
    }

    // Header: the days.
    const QRect head(area.left(), area.top(), area.width(), header);
    painter.fillRect(head, print ? QColor(Qt::white) : palette().color(QPalette::Button));
    painter.setPen(line);
    painter.drawLine(head.bottomLeft(), head.bottomRight());
    QLocale locale;
    for (int c = 0; c < dayCount(); ++c) {
        const QDate day = firstDay().addDays(c);
        const QRectF cell(area.left() + gutter + c * colW, area.top(), colW, header);
        QFont f = painter.font();
        f.setBold(!print && day == selectedDate());
        painter.setFont(f);
        painter.setPen(text);
        painter.drawText(cell, Qt::AlignCenter, locale.dayName(day.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + formatDate(day));
        painter.setPen(line);
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
    }
    painter.restore();
}

void TDayView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int rh = rowHeight();
    const int scroll = verticalScrollBar()->value();
    // The rows that fit plus one partly shown row, never more than remain below the scroll value.
    // For example, (500 − 24) / 25 + 1 = 20.
    const int visibleRows = qMin(Rows - scroll, (viewport()->height() - headerHeight()) / rh + 1);
    render(painter, QRect(0, 0, viewport()->width(), headerHeight() + visibleRows * rh), scroll, visibleRows, false);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

void TDayView::updateScrollBar()
{
    const int rh = rowHeight();
    const int visible = qMax(1, (viewport()->height() - headerHeight()) / rh);
    // The maximum is Rows minus the visible rows, so the last row can reach the bottom edge.
    verticalScrollBar()->setRange(0, qMax(0, Rows - visible));
    verticalScrollBar()->setPageStep(visible);
}

void TDayView::resizeEvent(QResizeEvent* event)
{
    TScheduleView::resizeEvent(event);
    updateScrollBar();
    // The first resize with a real height scrolls to row 14 (07:00). m_scrolled stops later
    // resizes from scrolling back.
    if (!m_scrolled && viewport()->height() > 0) {
        // The working day first: from 07:00.
        m_scrolled = true;
        verticalScrollBar()->setValue(14);
    }
}

void TDayView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TDayView::ensureRowVisible(int row)
{
    updateScrollBar();
    const int top = verticalScrollBar()->value();
    const int visible = verticalScrollBar()->pageStep();
    // Scrolls just enough: a row above the view becomes the top row, and a row below it becomes
    // the bottom row.
    if (row < top)
        verticalScrollBar()->setValue(row);
    else if (row >= top + visible)
        verticalScrollBar()->setValue(row - visible + 1);
}

int TDayView::columnAt(int x) const
{
    const double colW = double(viewport()->width() - gutterWidth()) / dayCount();
    // An x inside the gutter gives a negative quotient, which the clamp turns into column 0.
    return qBound(0, int((x - gutterWidth()) / colW), dayCount() - 1);
}

int TDayView::rowAt(int y) const
{
    return qBound(0, (y - headerHeight()) / rowHeight() + verticalScrollBar()->value(), Rows - 1);
}

TAppointment* TDayView::appointmentAt(const QPoint& pos) const
{
    if (pos.y() < headerHeight() || pos.x() < gutterWidth())
        return nullptr;
    const int column = columnAt(pos.x());
    const double colW = double(viewport()->width() - gutterWidth()) / dayCount();
    // A fractional row, so a click partway down a row can fall inside a block that starts at .5.
    const double row = double(pos.y() - headerHeight()) / rowHeight() + verticalScrollBar()->value();
    // The offset past the column's 4 px left margin, compared against each lane's band.
    const double inColumn = pos.x() - gutterWidth() - column * colW - 4;
    for (const Block& b : layout()) {
        if (b.column != column || row < b.top || row >= b.bottom)
            continue;
        const double laneW = (colW - 8) / b.lanes;
        if (inColumn >= b.lane * laneW && inColumn < (b.lane + 1) * laneW)
            return b.appointment;
    }
    return nullptr;
}

void TDayView::selectAppointmentUnderCursor()
{
    TAppointment* found = nullptr;
    for (const Block& b : layout())
        if (b.column == m_column && m_cursor >= int(b.top) && m_cursor < std::ceil(b.bottom)) {
            found = b.appointment;
            break;
        }
    selectAppointment(found);
}

void TDayView::moveCursor(int column, int row, bool extend)
{
    // A column off the grid does not move the cursor; it emits dayStepped with that day, e.g.
    // column −1 gives the day before the first shown day.
    if (column < 0 || column >= dayCount()) {
        Q_EMIT dayStepped(firstDay().addDays(column));
        return;
    }
    row = qBound(0, row, Rows - 1);
    // A range cannot span columns, so moving to another column starts a new one.
    if (column != m_column)
        extend = false;
    m_column = column;
    m_cursor = row;
    if (!extend)
        m_anchor = row;
    m_hasCells = true;
    ensureRowVisible(row);
    setSelectedDate(firstDay().addDays(column));
    selectAppointmentUnderCursor();
    viewport()->update();
}

void TDayView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || event->position().y() < headerHeight() || event->position().x() < gutterWidth())
        return;
    const QPoint pos = event->position().toPoint();
    // Shift extends from the anchor. A box under the click then wins over the one found under the
    // cursor row, since lanes share rows.
    moveCursor(columnAt(pos.x()), rowAt(pos.y()), event->modifiers() & Qt::ShiftModifier);
    if (TAppointment* a = appointmentAt(pos))
        selectAppointment(a);
}

void TDayView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_hasCells)
        return;
    const QPoint pos = event->position().toPoint();
    // A drag extends only while it stays in the cursor's column.
    if (columnAt(pos.x()) == m_column)
        moveCursor(m_column, rowAt(pos.y()), true);
}

void TDayView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    TAppointment* a = appointmentAt(event->position().toPoint());
    selectAppointment(a);
    // activated is emitted even with null when the double click hits no appointment.
    Q_EMIT activated(a);
}

void TDayView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Up: moveCursor(m_column, m_cursor - 1, shift); return;
    case Qt::Key_Down: moveCursor(m_column, m_cursor + 1, shift); return;
    case Qt::Key_PageUp: moveCursor(m_column, m_cursor - verticalScrollBar()->pageStep(), shift); return;
    case Qt::Key_PageDown: moveCursor(m_column, m_cursor + verticalScrollBar()->pageStep(), shift); return;
    case Qt::Key_Home: moveCursor(m_column, 0, shift); return;
    case Qt::Key_End: moveCursor(m_column, Rows - 1, shift); return;
    // Left and Right never extend, and a step past either edge ends in dayStepped.
    case Qt::Key_Left: moveCursor(m_column - 1, m_cursor, false); return;
    case Qt::Key_Right: moveCursor(m_column + 1, m_cursor, false); return;
    default: break;
    }
    TScheduleView::keyPressEvent(event);
}

} // namespace raz
