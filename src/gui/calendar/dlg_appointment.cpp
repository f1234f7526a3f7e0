/*
 * Implements the appointment editor, which edits one TAppointment through a reference. The
 * constructor builds the fields, copies the appointment into them, and then connects every date
 * and time editor to fixEnd, which passes all four values to TAppointmentTimes::fixEnd and writes
 * back only the end fields. accept copies the fields into the appointment and asks the PIM to
 * store it. When storing throws RazError, accept restores the old values and keeps the dialog
 * open. Execute wraps construction and a modal exec for callers.
 */
#include "gui/calendar/dlg_appointment.h"

#include "app/date_format.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "calendar/appointment_times.h"
#include "calendar/dmd_pim.h"
#include "calendar/lead_times.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace raz {

namespace {

// Mnemonic labels move focus to their buddy, so Alt+S on "&Start Time:" lands on the start date.
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TdlgAppointment::TdlgAppointment(TdmdPIM& pim, TAppointment& appointment, QWidget* parent)
    : TCustomDialogForm(parent), m_pim(pim), m_appointment(appointment)
{
    setObjectName(QStringLiteral("dlgAppointment"));
    setWindowTitle(QStringLiteral("Appointment"));
    setEnterAsTab(false);

    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("edtSubject"));
    m_subject->setMaxLength(200);
    m_subject->setMinimumWidth(360);
    // Keyboard tracking is off, so dateChanged fires only when an edit is finished, not on each
    // keystroke; fixEnd never sees half-typed dates.
    auto dateEdit = [this](const char* name) {
        auto* e = new QDateEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(shortDateFormat());
        e->setKeyboardTracking(false);
        return e;
    };
    // Same setup for times, in 24-hour HH:mm form.
    auto timeEdit = [this](const char* name) {
        auto* e = new QTimeEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral("HH:mm"));
        e->setKeyboardTracking(false);
        return e;
    };
    m_startDate = dateEdit("edtStartDate");
    m_startTime = timeEdit("edtStartTime");
    m_endDate = dateEdit("edtEndDate");
    m_endTime = timeEdit("edtEndTime");
    m_reminder = new QCheckBox(QStringLiteral("&Reminder:"), this);
    m_reminder->setObjectName(QStringLiteral("chkReminder"));
    m_lead = new QComboBox(this);
    m_lead->setObjectName(QStringLiteral("cbReminder"));
    m_lead->setAccessibleName(QStringLiteral("Reminder lead time"));
    // Combo positions map to minutes through TLeadTimes::minutes and back through indexOf, so the
    // item order must match those tables.
    m_lead->addItems(TLeadTimes::texts());
    m_startTime->setAccessibleName(QStringLiteral("Start time of day"));
    m_endTime->setAccessibleName(QStringLiteral("End time of day"));

    auto* grid = new QGridLayout;
    // Grid columns are label, date and time; the subject spans both field columns.
    grid->addWidget(buddyLabel(QStringLiteral("Su&bject:"), m_subject, this), 0, 0);
    grid->addWidget(m_subject, 0, 1, 1, 2);
    grid->addWidget(buddyLabel(QStringLiteral("&Start Time:"), m_startDate, this), 1, 0);
    grid->addWidget(m_startDate, 1, 1);
    grid->addWidget(m_startTime, 1, 2);
    grid->addWidget(buddyLabel(QStringLiteral("&End Time:"), m_endDate, this), 2, 0);
    grid->addWidget(m_endDate, 2, 1);
    grid->addWidget(m_endTime, 2, 2);
    grid->addWidget(m_reminder, 3, 0);
    grid->addWidget(m_lead, 3, 1, 1, 2);

    m_buttons = new QDialogButtonBox(this);
    QPushButton* ok = m_buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button, and setEnterAsTab(false) above keeps Enter from acting as Tab, so
    // Enter accepts the dialog.
    ok->setDefault(true);
    QPushButton* cancel = m_buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &TdlgAppointment::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &TdlgAppointment::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_buttons);

    // Opening fills the fields from the appointment.
    m_subject->setText(appointment.Description);
    // The fields are filled before the fixEnd connections below are made, so loading the stored
    // values never moves the end.
    m_startDate->setDate(appointment.StartDate);
    m_startTime->setTime(appointment.StartTime);
    m_endDate->setDate(appointment.EndDate);
    m_endTime->setTime(appointment.EndTime);
    m_reminder->setChecked(appointment.AlarmEnabled);
    m_lead->setCurrentIndex(TLeadTimes::indexOf(appointment.AlarmAdvance));
    // The lead-time box follows the checkbox: disabled while the reminder is off, then toggled
    // live by the connection below.
    m_lead->setEnabled(appointment.AlarmEnabled);
    connect(m_reminder, &QCheckBox::toggled, m_lead, &QWidget::setEnabled);

    // Any change to a start or end field runs the end correction.
    for (QDateEdit* e : {m_startDate, m_endDate})
        connect(e, &QDateEdit::dateChanged, this, &TdlgAppointment::fixEnd);
    for (QTimeEdit* e : {m_startTime, m_endTime})
        connect(e, &QTimeEdit::timeChanged, this, &TdlgAppointment::fixEnd);

    // For a notice, every field and OK are disabled. Cancel becomes Close and the default button,
    // so Enter just closes the dialog.
    if (appointment.isNotice()) {
        // The maker's notice: shown, not changed.
        for (QWidget* w : std::initializer_list<QWidget*>{m_subject, m_startDate, m_startTime, m_endDate, m_endTime, m_reminder, m_lead})
            w->setEnabled(false);
        ok->setEnabled(false);
        ok->setToolTip(QString::fromLatin1(TdmdPIM::NoticeReadOnlyText));
        cancel->setText(QStringLiteral("Close"));
        cancel->setDefault(true);
    }
    m_subject->setFocus();
}

void TdlgAppointment::fixEnd()
{
    // Only the end of the returned span is used; the start fields are never rewritten.
    const TAppointmentTimes::Span fixed = TAppointmentTimes::fixEnd(
        {m_startDate->date(), m_startTime->time(), m_endDate->date(), m_endTime->time()});
    // Blocks the end editors' signals so that writing back does not re-enter fixEnd through the
    // constructor's connections.
    const QSignalBlocker b1(m_endDate), b2(m_endTime);
    // Each field is written only when its value differs.
    if (fixed.endDate != m_endDate->date())
        m_endDate->setDate(fixed.endDate);
    if (fixed.endTime != m_endTime->time())
        m_endTime->setTime(fixed.endTime);
}

void TdlgAppointment::accept()
{
    // Typed but not yet confirmed values count.
    for (QAbstractSpinBox* e : std::initializer_list<QAbstractSpinBox*>{m_startDate, m_startTime, m_endDate, m_endTime})
        e->interpretText();
    // Applies the end correction to the committed values before they are copied.
    fixEnd();
    // A full copy of the appointment, so a failed store can roll back every field at once.
    const TAppointment before = m_appointment;
    m_appointment.StartDate = m_startDate->date();
    m_appointment.StartTime = m_startTime->time();
    m_appointment.EndDate = m_endDate->date();
    m_appointment.EndTime = m_endTime->time();
    m_appointment.AlarmEnabled = m_reminder->isChecked();
    // The lead time is stored even when the reminder is unchecked.
    m_appointment.AlarmAdvance = TLeadTimes::minutes(m_lead->currentIndex());
    m_appointment.Description = m_subject->text();
    try {
        // On RazError the appointment gets its earlier values back, the error is shown through
        // Prompt, and the dialog stays open for correction.
        m_pim.PostAppointment(m_appointment);
    } catch (const RazError& e) {
        m_appointment = before;
        Prompt::current().error(e.text());
        return;
    }
    // Only a successful store closes the dialog as Accepted.
    TCustomDialogForm::accept();
}

bool TdlgAppointment::Execute(TdmdPIM& pim, TAppointment& appointment, QWidget* parent)
{
    // The dialog lives on the stack only for the length of exec, which edits the caller's
    // appointment directly.
    TdlgAppointment dialog(pim, appointment, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace raz
