/*
 * Owns the calendar data module and the reminders dialog. attach registers a calendar window
 * factory with the hub and parents the dialog to the main window.
 */
#include "gui/calendar/calendar_module.h"

#include "calendar/dmd_pim.h"
#include "gui/app/dmd_hub.h"
#include "gui/calendar/dlg_alarm.h"
#include "gui/calendar/frm_calendar.h"

namespace raz {

TCalendarModule::TCalendarModule() : m_pim(std::make_unique<TdmdPIM>()), m_alarm(new TdlgAlarm(*m_pim))
{
}

TCalendarModule::~TCalendarModule()
{
    // Runs before m_pim is destroyed, so the dialog built on it goes first. A QPointer its parent
    // already nulled deletes nothing.
    delete m_alarm.data();
}

TdlgAlarm* TCalendarModule::alarmDialog() const
{
    return m_alarm.data();
}

void TCalendarModule::attach(TdmdHub& hub, QWidget* mainWindow)
{
    TdmdPIM* pim = m_pim.get();
    hub.registerWindow(QStringLiteral("actShowPIM"), QString::fromLatin1(TfrmCalendar::staticMetaObject.className()),
                       [pim] { return new TfrmCalendar(*pim); });
    if (m_alarm && mainWindow)
        m_alarm->setParent(mainWindow, m_alarm->windowFlags() | Qt::Dialog);
}

} // namespace raz
