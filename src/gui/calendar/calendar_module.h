#pragma once

#include <QPointer>
#include <memory>

class QWidget;

namespace raz {

class TdmdHub;
class TdmdPIM;
class TdlgAlarm;

// The desktop's calendar: the data module for the whole run, its reminders
// dialog, and the calendar window the hub opens for "actShowPIM".
class TCalendarModule {
public:
    TCalendarModule();
    ~TCalendarModule();

    // Registers the calendar window with the hub and places the reminders
    // dialog over the main window.
    void attach(TdmdHub& hub, QWidget* mainWindow);

    TdmdPIM& pim() { return *m_pim; }
    TdlgAlarm* alarmDialog() const;

private:
    std::unique_ptr<TdmdPIM> m_pim;
    QPointer<TdlgAlarm> m_alarm;
};

} // namespace raz
