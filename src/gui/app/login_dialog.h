#pragma once

#include "app/login_view.h"
#include "gui/app/custom_dialog.h"

namespace raz {

class TdlgLogin;

// Runs the login dialog for the sign-on: fills it from the request, hands its
// links to the request's handlers, and returns the company text, the user ID
// and the password, or nothing on Cancel.
class TLoginDialog : public TCustomDialog, public TLoginView {
public:
    explicit TLoginDialog(QWidget* owner = nullptr);
    std::optional<Answer> execute(const Request& request) override;
    TdlgLogin* loginForm();

protected:
    std::unique_ptr<TCustomDialogForm> createForm(QWidget* owner) override;
    void beforeShow() override;
    void afterClose(int result) override;

private:
    const Request* m_request = nullptr;
    std::optional<Answer> m_answer;
};

} // namespace raz
