#pragma once

#include "gui/app/custom_dialog_form.h"

#include <functional>

class QPushButton;

namespace raz {

class TfraOptions;

// "Options": the options frame with "&OK" (saves and closes) and "&Cancel"
// (closes; only what the frame stores at once stays stored).
class TfrmOptions : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TfrmOptions(int companyId, QWidget* parent = nullptr);

    TfraOptions* frame() const { return m_frame; }
    QPushButton* okButton() const { return m_ok; }

    // Runs the window modally; accountingChanged is called whenever the
    // accounting choice is stored (the main window's button follows it).
    static bool Execute(QWidget* parent, int companyId, std::function<void()> accountingChanged);

    void accept() override;

private:
    TfraOptions* m_frame;
    QPushButton* m_ok;
};

} // namespace raz
