#pragma once

#include "app/support_code.h"
#include "gui/app/custom_dialog_form.h"

class QLineEdit;
class QPushButton;

namespace raz {

// "Password Entry": the support password of the day for the station page, the
// company's inventory model and a restore. The user ID is preset; "&OK" is
// enabled while both boxes are filled. A wrong entry says so, clears the
// password and keeps the dialog; after TSupportPassword::MaxTries wrong entries
// the dialog closes refused.
class TdlgPasswordEntry : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TdlgPasswordEntry(const QString& presetUser, QWidget* parent = nullptr);
    // Same, checking against another key (tests, or a key read elsewhere).
    TdlgPasswordEntry(const QString& presetUser, TSupportPassword checker, QWidget* parent = nullptr);

    // Runs the dialog modally; true when an accepted code was entered.
    static bool ask(QWidget* parent, const QString& presetUser);

    QLineEdit* userBox() const { return m_user; }
    QLineEdit* passwordBox() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }

private:
    void updateState();
    void tryAccept();

    TSupportPassword m_checker;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_ok;
};

} // namespace raz
