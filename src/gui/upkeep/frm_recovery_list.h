#pragma once

#include "gui/app/custom_dialog_form.h"

#include <QDate>
#include <functional>

class QDateEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace raz {

// "Retrieve Recovery List": asks the host which transactions it holds for the
// company between two dates ("&Transmit"), lists their control numbers, and
// hands the chosen ones to the recover window ("&Recover").
class TfrmRecoveryList : public TCustomDialogForm {
    Q_OBJECT
public:
    // Requests the host's list ("R", "I" or "G") into found; false when the
    // host could not be reached (said to the user).
    using Request = std::function<bool(const QString& kind, const QDate& from, const QDate& to, QStringList& found)>;

    explicit TfrmRecoveryList(Request request, QWidget* parent = nullptr);

    void transmit();
    void recover();
    // The control numbers chosen for recovery (after "&Recover" closed the window).
    const QStringList& chosen() const { return m_chosen; }
    // The type letter of the radio group: "R", "I" or "G".
    QString kind() const;

    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QListWidget* list() const { return m_list; }
    QRadioButton* typeButton(int index) const { return m_types[index]; }

private:
    void enableButtons(bool on);

    Request m_request;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QRadioButton* m_types[3];
    QListWidget* m_list;
    QPushButton* m_transmit;
    QPushButton* m_recover;
    QPushButton* m_exit;
    QStringList m_chosen;
};

} // namespace raz
