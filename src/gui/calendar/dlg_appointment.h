#pragma once

#include "gui/app/custom_dialog_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;
class QTimeEdit;

namespace raz {

class TdmdPIM;
struct TAppointment;

// "Appointment": subject, start and end (date and time), the reminder and its
// lead time. OK writes them into the appointment and stores it; Cancel leaves
// it as it was. Moving the start past the end moves the end along (never past
// the end of the day). A maker's notice opens read-only.
class TdlgAppointment : public TCustomDialogForm {
    Q_OBJECT
public:
    TdlgAppointment(TdmdPIM& pim, TAppointment& appointment, QWidget* parent = nullptr);

    // Runs the dialog; true when OK stored the appointment.
    static bool Execute(TdmdPIM& pim, TAppointment& appointment, QWidget* parent);

    void accept() override;

private:
    void fixEnd();

    TdmdPIM& m_pim;
    TAppointment& m_appointment;
    QLineEdit* m_subject;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
    QCheckBox* m_reminder;
    QComboBox* m_lead;
    QDialogButtonBox* m_buttons;
};

} // namespace raz
