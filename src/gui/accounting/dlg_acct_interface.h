#pragma once

#include "gui/app/custom_dialog_form.h"

#include <functional>

class QLabel;
class QPushButton;

namespace raz {

namespace acct {
class TAcctPosting;
}

// "ADP Accounting Interface" / "R&R Accounting Interface": a caption line and
// a message line that follow one job of the accounting interface (sending or
// fetching the templates, posting a day), and "&OK" once it has finished.
class TdlgAcctInterface : public TCustomDialogForm {
    Q_OBJECT
public:
    TdlgAcctInterface(const QString& prefix, QWidget* parent = nullptr);

    // Shows the dialog, runs the job with the posting's lines shown here,
    // then waits for "&OK".
    void run(acct::TAcctPosting& posting, const std::function<void()>& job);
    void showLines(const QString& caption, const QString& message);
    QLabel* captionLabel() const { return m_caption; }
    QLabel* messageLabel() const { return m_message; }

private:
    QLabel* m_caption;
    QLabel* m_message;
    QPushButton* m_ok;
};

} // namespace raz
