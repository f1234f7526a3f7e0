#pragma once

#include <QPointer>
#include <memory>

class QWidget;

namespace raz {

class TCustomDialogForm;

// Creates and runs one dialog form: before-show puts values into the form,
// after-close reads them back (it runs for every result, so it checks the
// result itself).
class TCustomDialog {
public:
    explicit TCustomDialog(QWidget* owner = nullptr);
    virtual ~TCustomDialog();
    TCustomDialog(const TCustomDialog&) = delete;
    TCustomDialog& operator=(const TCustomDialog&) = delete;

    // The modal result (QDialog::Accepted / Rejected or a done() code).
    int Execute();
    // The form, created on first use.
    TCustomDialogForm* form();

protected:
    virtual std::unique_ptr<TCustomDialogForm> createForm(QWidget* owner) = 0;
    virtual void beforeShow() {}
    virtual void afterClose(int /*result*/) {}

private:
    QPointer<QWidget> m_owner;
    std::unique_ptr<TCustomDialogForm> m_form;
};

} // namespace raz
