#pragma once

#include "gui/app/custom_dialog_form.h"

#include <memory>

class QLineEdit;

namespace Ui {
class dlgLogin;
}

namespace raz {

class TBalloonHint;

// The login dialog: user ID, company, password. "&Logon" is enabled only while
// the company text has 2 to 30 characters, the user ID 2 to 8 and the password
// 3 to 8; a user-ID or password box whose rule fails is pale yellow. Both taboo
// sets are refused in every box. While the password box has the focus and
// Caps Lock is on, a balloon warns.
class TdlgLogin : public TCustomDialogForm {
    Q_OBJECT
public:
    // Colour value 12058623 (blue-green-red): a pale yellow.
    static constexpr unsigned FailColorBGR = 12058623;
    static QColor failColor();

    explicit TdlgLogin(QWidget* parent = nullptr);
    ~TdlgLogin() override;

    Ui::dlgLogin* form() const { return ui.get(); }
    bool logonEnabled() const;
    // Companies as a list (captioned "Name"), or a free-text CMF box when none.
    void setCompanies(const QStringList& names, int selected);
    QString companyText() const;
    void setSetupLinkVisible(bool visible);

    // Caps Lock as last seen from typed letters (no portable query exists).
    static bool capsLockOn();
    static void setCapsLockOn(bool on);
    TBalloonHint* capsLockBalloon() const { return m_balloon; }

    void done(int result) override;

Q_SIGNALS:
    void setupCommunicationClicked();
    void resetPasswordClicked(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateState();
    void checkCapsLock();

    std::unique_ptr<Ui::dlgLogin> ui;
    TBalloonHint* m_balloon;
};

} // namespace raz
