#pragma once

#include "app/progress.h"

#include <QPointer>

class QProgressDialog;

namespace raz {

// Long jobs in a modal progress dialog over the active window.
class ProgressDialogProgress : public Progress {
public:
    ~ProgressDialogProgress() override;
    void start(const QString& caption, int maximum, bool canCancel) override;
    void setText(const QString& text) override;
    void setValue(int value) override;
    bool cancelled() const override;
    void finish() override;

    QProgressDialog* dialog() const;

private:
    QPointer<QProgressDialog> m_dialog;
    int m_depth = 0;
};

} // namespace raz
