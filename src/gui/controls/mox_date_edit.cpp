/*
 * Builds a date edit that starts on the clock's today and drops down its own calendar. The
 * calendar paints the Saturday and Sunday headers red and the other five weekday headers in the
 * palette's text colour.
 */
#include "gui/controls/mox_date_edit.h"

#include "app/clock.h"

#include <QCalendarWidget>
#include <QTextCharFormat>

namespace raz {

TMoxDateEdit::TMoxDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDate(Clock::today());
    auto* calendar = new QCalendarWidget(this);
    QTextCharFormat weekend = calendar->weekdayTextFormat(Qt::Saturday);
    weekend.setForeground(Qt::red);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat weekday = calendar->weekdayTextFormat(Qt::Monday);
    weekday.setForeground(palette().color(QPalette::Text));
    for (const auto day : {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday})
        calendar->setWeekdayTextFormat(day, weekday);
    // The calendar was built with this edit as its parent, so it is deleted with the edit.
    setCalendarWidget(calendar);
}

} // namespace raz
