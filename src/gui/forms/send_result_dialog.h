#pragma once

#include "gui/app/custom_dialog_form.h"

class QPlainTextEdit;

namespace raz {

// "Transmission Results": what a sending run did with each record, shown as
// soon as the run ends (before the entry window drops the accepted records or
// closes). Not modal, so the clerk reads it while working on; Enter or Escape
// closes it. One at a time: a new run replaces the text of the open one.
class TSendResultDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    static constexpr const char* Name = "dlgSendResult";

    // Shows the text (the owner's top-level window is the parent, so the
    // dialog outlives an entry window that closes after the run).
    static TSendResultDialog* showResult(QWidget* owner, const QString& text, bool allAccepted);
    // The open dialog, if any.
    static TSendResultDialog* current();

    QString text() const;

private:
    explicit TSendResultDialog(QWidget* parent);
    QPlainTextEdit* m_text;
};

} // namespace raz
