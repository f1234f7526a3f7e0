#pragma once

#include "gui/calendar/schedule_view.h"

#include <QRect>

namespace raz {

// The week and month views: a grid of day cells (one row of 7 for a week, 6
// rows of 7 for a month), each listing its appointments one line each
// ("HH:mm subject"). Arrow keys move the selected day (Up/Down by a week in
// the month view; in the week view they pick lines), Home/End go to the
// week's ends, Page Up/Page Down pick the previous/next line of the day; a
// click picks a day or a line; Enter or a double click on a line opens it.
class TDayGridView : public TScheduleView {
    Q_OBJECT
public:
    enum class Mode { Week, Month };

    TDayGridView(Mode mode, TdmdPIM& pim, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // The days a date puts on the grid: its week (from the locale's first day of
    // the week) or the six weeks from the week of the month's first day.
    static QDate firstShownDay(Mode mode, const QDate& date);
    static int shownDayCount(Mode mode) { return mode == Mode::Week ? 7 : 42; }
    // Shows the week or month of a date and selects the date.
    void showDate(const QDate& date);
    // The month the grid shows (month view; the selected date's otherwise).
    QDate shownMonth() const { return m_month; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int columns() const { return 7; }
    int rows() const { return m_mode == Mode::Week ? 1 : 6; }
    QRect cellRect(int index) const;
    int lineHeight() const;
    int cellAt(const QPoint& pos) const;
    TAppointment* lineAt(const QPoint& pos) const;
    void selectDay(const QDate& date);
    void stepLine(int delta);

    Mode m_mode;
    QDate m_month;
};

} // namespace raz
