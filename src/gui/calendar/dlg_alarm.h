#pragma once

#include "gui/app/custom_dialog_form.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace raz {

class TdmdPIM;

// "Reminders": the appointments whose reminders are due, with Dismiss All,
// Open Item, Dismiss and Snooze. It shows itself when a reminder comes and
// hides when its list is empty; it lives as long as the calendar module.
class TdlgAlarm : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TdlgAlarm(TdmdPIM& pim, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QString focusedKey() const;

    void dismiss();
    void dismissAll();
    void snooze();
    void openItem();

private:
    void reload();
    void focusChanged();

    TdmdPIM& m_pim;
    QTreeWidget* m_list;
    QComboBox* m_snooze;
    QPushButton* m_dismissAll;
    QPushButton* m_open;
    QPushButton* m_dismiss;
    QPushButton* m_snoozeButton;
};

} // namespace raz
