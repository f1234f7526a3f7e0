#pragma once

#include <QAbstractScrollArea>
#include <QDate>
#include <QPointer>

namespace raz {

class TdmdPIM;
struct TAppointment;

// What the day, week and month views share: the data module and the schedule
// they show, the days shown, the selected day and appointment, and the
// signals the calendar window acts on.
class TScheduleView : public QAbstractScrollArea {
    Q_OBJECT
public:
    TScheduleView(TdmdPIM& pim, QWidget* parent = nullptr);

    void setSchedule(const QString& schedule);
    const QString& schedule() const { return m_schedule; }
    // The days shown: count days from first.
    virtual void setDays(const QDate& first, int count);
    QDate firstDay() const { return m_first; }
    int dayCount() const { return m_count; }
    QDate lastDay() const { return m_first.addDays(m_count - 1); }

    QDate selectedDate() const { return m_selectedDate; }
    TAppointment* selectedAppointment() const;
    void selectAppointment(TAppointment* appointment);

    // The appointments of the shown schedule on the shown days, by start.
    QList<TAppointment*> shownAppointments() const;

Q_SIGNALS:
    void selectionChanged();
    // Double click or Enter: an appointment, or nullptr on an empty place.
    void activated(raz::TAppointment* appointment);
    // Arrow keys moved the selected day off the shown days.
    void dayStepped(const QDate& date);

protected:
    void setSelectedDate(const QDate& date);
    void keyPressEvent(QKeyEvent* event) override;
    TdmdPIM& pim() const { return m_pim; }

private:
    TdmdPIM& m_pim;
    QString m_schedule;
    QDate m_first;
    int m_count = 1;
    QDate m_selectedDate;
    QString m_selectedKey;
};

} // namespace raz
