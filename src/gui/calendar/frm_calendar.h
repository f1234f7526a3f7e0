#pragma once

#include "gui/app/custom_child_form.h"

#include <QDate>
#include <QImage>
#include <QList>

class QAction;
class QCalendarWidget;
class QTabWidget;
class QToolBar;

namespace raz {

class TdmdPIM;
class TDayView;
class TDayGridView;
class TScheduleView;
struct TAppointment;

// "Calendar": the signed-on user's appointments in a day, week and month view
// beside a month calendar that picks the dates (Shift extends the selection
// to a range of days, which the day view shows side by side).
class TfrmCalendar : public TCustomChildForm {
    Q_OBJECT
public:
    static constexpr int MaxSelectedDays = 14;
    // Days loaded beyond the shown ones on each side, so an appointment that
    // runs over the edge of the shown days (overnight, a few days) still shows.
    static constexpr int LoadMargin = 7;
    static constexpr int PrintRowsPerPage = 48;

    explicit TfrmCalendar(TdmdPIM& pim, QWidget* parent = nullptr);

    enum Page { DayPage, WeekPage, MonthPage };
    void showPage(Page page);
    Page page() const;
    // The dates selected in the month calendar (first..last).
    QDate firstSelected() const { return m_first; }
    QDate lastSelected() const { return m_last; }
    void selectDates(const QDate& first, const QDate& last);

    TScheduleView* activeView() const;
    TAppointment* selectedAppointment() const;
    TDayView* dayView() const { return m_day; }
    TDayGridView* weekView() const { return m_week; }
    TDayGridView* monthView() const { return m_month; }
    QCalendarWidget* datePicker() const { return m_picker; }
    QAction* action(const QString& name) const;

    // The actions.
    void newAppointment();
    void editAppointment();
    void deleteAppointment();
    void print();
    void previous();
    void next();
    void exit();
    // The printed pages of the day view (48 rows each).
    QList<QImage> printPages(const QSize& pageSize = QSize(1240, 1600)) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* addAction(const QString& name, const QString& text, const QKeySequence& key, void (TfrmCalendar::*slot)());
    void pickerChanged();
    void showSelection();
    void updateActions();
    void step(int direction);
    void activated(TAppointment* appointment);
    void markPicker(const QDate& first, const QDate& last);

    TdmdPIM& m_pim;
    QToolBar* m_toolBar;
    QCalendarWidget* m_picker;
    QTabWidget* m_pages;
    TDayView* m_day;
    TDayGridView* m_week;
    TDayGridView* m_month;
    QDate m_first, m_last, m_anchor;
    QDate m_markedFirst, m_markedLast;
    bool m_shown = false;
    bool m_picking = false;
};

} // namespace raz
