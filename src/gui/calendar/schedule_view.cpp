/*
 * Keeps the state that the day, week and month views share, and keeps it consistent. setDays makes
 * the count at least one and moves the selected date back into the shown range. The selection
 * setters emit selectionChanged only on a real change. The selected appointment is held by its key
 * and looked up again in the data module on each request, not kept as a pointer. Any change to the
 * module's appointments repaints the viewport.
 */
#include "gui/calendar/schedule_view.h"

#include "calendar/dmd_pim.h"

#include <QKeyEvent>

namespace raz {

TScheduleView::TScheduleView(TdmdPIM& pim, QWidget* parent) : QAbstractScrollArea(parent), m_pim(pim)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    connect(&m_pim, &TdmdPIM::appointmentsChanged, viewport(), qOverload<>(&QWidget::update));
}

void TScheduleView::setSchedule(const QString& schedule)
{
    m_schedule = schedule;
    viewport()->update();
}

void TScheduleView::setDays(const QDate& first, int count)
{
    m_first = first;
    m_count = qMax(1, count);
    // Example: with first 3 March and count 0, the count becomes 1 and lastDay is 3 March. A
    // selected date of 10 March is then outside the range and moves to 3 March.
    if (!m_selectedDate.isValid() || m_selectedDate < m_first || m_selectedDate > lastDay())
        m_selectedDate = m_first;
    viewport()->update();
}

TAppointment* TScheduleView::selectedAppointment() const
{
    return m_selectedKey.isEmpty() ? nullptr : m_pim.find(m_selectedKey);
}

void TScheduleView::selectAppointment(TAppointment* appointment)
{
    const QString key = appointment ? appointment->KeyId : QString();
    if (key == m_selectedKey)
        return;
    m_selectedKey = key;
    viewport()->update();
    Q_EMIT selectionChanged();
}

void TScheduleView::setSelectedDate(const QDate& date)
{
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    viewport()->update();
    Q_EMIT selectionChanged();
}

QList<TAppointment*> TScheduleView::shownAppointments() const
{
    if (!m_first.isValid())
        return {};
    return m_pim.between(m_schedule, m_first, lastDay());
}

void TScheduleView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT activated(selectedAppointment());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace raz
