/*
 * Runs the sign-on form as a modal exchange. execute stores a pointer to the request, clears the
 * last answer and runs the dialog. Meanwhile, beforeShow fills the form from the request, and
 * afterClose turns an accepted close into an Answer. A cancel leaves the optional empty, and the
 * request pointer is set only while execute runs.
 */
#include "gui/app/login_dialog.h"

#include "ui_dlg_login.h"

#include "gui/app/dlg_login.h"

namespace raz {

TLoginDialog::TLoginDialog(QWidget* owner) : TCustomDialog(owner) {}

std::unique_ptr<TCustomDialogForm> TLoginDialog::createForm(QWidget* owner)
{
    auto form = std::make_unique<TdlgLogin>(owner);
    TdlgLogin* f = form.get();
    // The link handlers read m_request at click time, so they do nothing once execute has returned
    // and cleared it.
    QObject::connect(f, &TdlgLogin::setupCommunicationClicked, f, [this] {
        if (m_request && m_request->setupCommunication)
            m_request->setupCommunication();
    });
    QObject::connect(f, &TdlgLogin::resetPasswordClicked, f, [this, f](const QString& path) {
        if (m_request && m_request->resetPassword)
            m_request->resetPassword(path, f->companyText(), f->form()->edtUserID->text());
    });
    return form;
}

TdlgLogin* TLoginDialog::loginForm()
{
    return static_cast<TdlgLogin*>(form());
}

std::optional<TLoginView::Answer> TLoginDialog::execute(const Request& request)
{
    m_request = &request;
    m_answer.reset();
    Execute();
    m_request = nullptr;
    return m_answer;
}

void TLoginDialog::beforeShow()
{
    TdlgLogin* f = loginForm();
    f->setCompanies(m_request->companyNames, m_request->selectedCompany);
    f->form()->edtUserID->setText(m_request->userId.toUpper());
    f->form()->edtPassword->clear();
    f->setSetupLinkVisible(m_request->showSetupLink);
    // Focus goes to the first box still needing input: the user ID when none was supplied,
    // otherwise the password.
    if (f->form()->edtUserID->text().isEmpty())
        f->form()->edtUserID->setFocus();
    else
        f->form()->edtPassword->setFocus();
}

void TLoginDialog::afterClose(int result)
{
    if (result != QDialog::Accepted)
        return;
    TdlgLogin* f = loginForm();
    m_answer = Answer{f->companyText(), f->form()->edtUserID->text(), f->form()->edtPassword->text()};
}

} // namespace raz
