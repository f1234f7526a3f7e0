/*
 * Builds and drives a non-modal reminders window that lists the PIM's due reminders and acts on
 * the focused one. Each row keeps its appointment key in column 0 under Qt::UserRole; focusedKey
 * reads that key back, and the button slots hand it to the PIM rather than changing appointments
 * themselves. The list is rebuilt only by reload, which runs on the PIM's remindersChanged signal
 * and also shows or hides the window. focusChanged keeps the buttons and the snooze choice in step
 * with the current row.
 */
#include "gui/calendar/dlg_alarm.h"

#include "app/date_format.h"
#include "calendar/dmd_pim.h"
#include "calendar/lead_times.h"
#include "gui/calendar/dlg_appointment.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace raz {

TdlgAlarm::TdlgAlarm(TdmdPIM& pim, QWidget* parent) : TCustomDialogForm(parent), m_pim(pim)
{
    setObjectName(QStringLiteral("dlgAlarm"));
    setWindowTitle(QStringLiteral("Reminders"));
    setEnterAsTab(false);
    // Non-modal, so the rest of the application stays usable while reminders are pending.
    setModal(false);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvAlarms"));
    m_list->setAccessibleName(QStringLiteral("Reminders"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Due at")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    m_list->setMinimumSize(420, 140);

    auto* label = new QLabel(QStringLiteral("Click Snooze to be reminded again in:"), this);
    m_snooze = new QComboBox(this);
    m_snooze->setObjectName(QStringLiteral("cbSnooze"));
    m_snooze->addItems(TLeadTimes::snoozeTexts());
    label->setBuddy(m_snooze);

    // Shared button factory. With autoDefault off, a button does not become the default just by
    // taking focus.
    auto button = [this](const QString& text, const char* name, void (TdlgAlarm::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_dismissAll = button(QStringLiteral("Dismiss &All"), "btnDismissAll", &TdlgAlarm::dismissAll);
    m_open = button(QStringLiteral("&Open Item"), "btnOpenItem", &TdlgAlarm::openItem);
    m_dismiss = button(QStringLiteral("&Dismiss"), "btnDismiss", &TdlgAlarm::dismiss);
    m_snoozeButton = button(QStringLiteral("&Snooze"), "btnSnooze", &TdlgAlarm::snooze);

    auto* top = new QHBoxLayout;
    top->addWidget(m_dismissAll);
    top->addStretch();
    top->addWidget(m_open);
    top->addWidget(m_dismiss);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_snooze, 1);
    bottom->addWidget(m_snoozeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(top);
    layout->addWidget(label);
    layout->addLayout(bottom);

    connect(m_list, &QTreeWidget::currentItemChanged, this, &TdlgAlarm::focusChanged);
    connect(m_list, &QTreeWidget::itemActivated, this, &TdlgAlarm::openItem);
    // The constructor never calls reload, so the list starts empty until the PIM reports a change.
    connect(&m_pim, &TdmdPIM::remindersChanged, this, &TdlgAlarm::reload);
    // The list is still empty here, so this disables all four buttons.
    focusChanged();
}

QString TdlgAlarm::focusedKey() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    // An empty key means there is no current row; every slot below treats it as nothing to do.
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void TdlgAlarm::reload()
{
    // The focused key is saved before clearing so that focus can return to the same appointment
    // after the rebuild.
    const QString focused = focusedKey();
    // Blocks list signals so clearing and refilling do not fire currentItemChanged for each
    // passing row; focusChanged runs once at the end instead.
    const QSignalBlocker block(m_list);
    m_list->clear();
    QTreeWidgetItem* current = nullptr;
    for (const QString& key : m_pim.reminders()) {
        const TAppointment* a = m_pim.find(key);
        // Keys the PIM can no longer resolve are skipped rather than shown as blank rows.
        if (!a)
            continue;
        auto* item = new QTreeWidgetItem(m_list, {a->Description, formatTime(a->StartTime)});
        item->setData(0, Qt::UserRole, key);
        // Focus goes to the first row unless a row matches the old key. With keys A, B, C and B
        // focused before, current becomes A, then B, and stays on B.
        if (key == focused || !current)
            current = item;
    }
    m_list->setCurrentItem(current);
    focusChanged();
    // An empty list hides the window. A non-empty list raises and activates it only when it was
    // hidden, so an already visible window is left where it is.
    if (m_list->topLevelItemCount() == 0) {
        hide();
    } else if (!isVisible()) {
        show();
        raise();
        activateWindow();
    }
}

void TdlgAlarm::focusChanged()
{
    const QString key = focusedKey();
    const bool has = !key.isEmpty();
    m_open->setEnabled(has);
    m_dismiss->setEnabled(has);
    m_snoozeButton->setEnabled(has);
    // Dismiss All depends only on whether any row exists, not on focus.
    m_dismissAll->setEnabled(m_list->topLevelItemCount() > 0);
    // Preselects the snooze entry that matches the appointment's own alarm advance.
    if (const TAppointment* a = has ? m_pim.find(key) : nullptr)
        m_snooze->setCurrentIndex(TLeadTimes::snoozeIndexFor(a->AlarmAdvance));
}

void TdlgAlarm::dismiss()
{
    const QString key = focusedKey();
    // The list is not touched here; it changes only when reload runs.
    if (!key.isEmpty())
        m_pim.DismissReminder(key);
}

void TdlgAlarm::dismissAll()
{
    m_pim.DismissAllReminders();
}

void TdlgAlarm::snooze()
{
    const QString key = focusedKey();
    // The chosen combo index is turned into minutes through TLeadTimes::snoozeMinutes.
    if (!key.isEmpty())
        m_pim.SnoozeReminder(key, TLeadTimes::snoozeMinutes(m_snooze->currentIndex()));
}

void TdlgAlarm::openItem()
{
    // Opens the modal appointment editor over this window when the key resolves to an appointment;
    // otherwise does nothing.
    if (TAppointment* a = m_pim.find(focusedKey()))
        TdlgAppointment::Execute(m_pim, *a, this);
}

} // namespace raz
