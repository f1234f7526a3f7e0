#pragma once

#include "gui/app/custom_dialog.h"
#include "gui/app/custom_dialog_form.h"

#include <QMap>
#include <functional>
#include <memory>

namespace Ui {
class dlgWelcome;
}

namespace raz {

class TfraCompany;

// The first-run wizard's form: a greeting, the company page, the options page.
// "&Next" walks on (the company page only when its values pass), "&Back" goes
// back after the first page, "&Next" on the last page ends with OK.
class TdlgWelcome : public TCustomDialogForm {
    Q_OBJECT
public:
    using Validator = std::function<QStringList(const QMap<QString, QString>&)>;

    explicit TdlgWelcome(QWidget* parent = nullptr);
    ~TdlgWelcome() override;

    TfraCompany* companyFrame() const;
    int page() const;
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    // Puts a frame of options (with its own tabs) on the last page.
    void setOptionsFrame(QWidget* frame);

    void next();
    void back();

Q_SIGNALS:
    void communicationsSetupClicked();

private:
    void showPage(int index);

    std::unique_ptr<Ui::dlgWelcome> ui;
    Validator m_validator;
    QWidget* m_options = nullptr;
};

// Runs the wizard. OK posts the company (through post) and saves the options.
class TWelcomeDialog : public TCustomDialog {
public:
    struct Services {
        QStringList companyTypes;                                      // "letter=caption"
        TdlgWelcome::Validator validate;                               // the company engine's errors
        std::function<bool(const QMap<QString, QString>&)> post;      // adds the company
        std::function<void()> communicationsSetup;
        std::function<QWidget*()> optionsFrame;
        std::function<void()> saveOptions;
    };

    explicit TWelcomeDialog(Services services, QWidget* owner = nullptr);
    TdlgWelcome* welcomeForm() { return static_cast<TdlgWelcome*>(form()); }
    // True when it ended with OK and the company was posted.
    bool run();

protected:
    std::unique_ptr<TCustomDialogForm> createForm(QWidget* owner) override;
    void afterClose(int result) override;

private:
    Services m_services;
    bool m_posted = false;
};

} // namespace raz
