/*
 * Reports long jobs through one shared QProgressDialog. start creates the dialog or reuses it and
 * counts the nesting depth; finish closes it only when the outermost job ends. For example, start,
 * start, finish leaves the dialog up at depth 1, and the next finish hides it.
 */
#include "gui/app/progress_dialog_progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace raz {

ProgressDialogProgress::~ProgressDialogProgress()
{
    delete m_dialog;
}

void ProgressDialogProgress::start(const QString& caption, int maximum, bool canCancel)
{
    // Nested jobs share the outer job's dialog and take over its caption.
    ++m_depth;
    if (!m_dialog) {
        m_dialog = new QProgressDialog(QApplication::activeWindow());
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        // Reaching the maximum neither hides nor resets the dialog; only finish does.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumWidth(360);
    }
    m_dialog->setWindowTitle(caption);
    m_dialog->setLabelText(caption);
    m_dialog->setRange(0, maximum);
    m_dialog->setValue(0);
    // An empty text hides the cancel button.
    m_dialog->setCancelButtonText(canCancel ? QObject::tr("&Cancel") : QString());
    m_dialog->show();
    // Lets the dialog paint at once while user input stays queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressDialogProgress::setText(const QString& text)
{
    if (m_dialog)
        m_dialog->setLabelText(text);
}

void ProgressDialogProgress::setValue(int value)
{
    if (m_dialog)
        m_dialog->setValue(value);
}

QProgressDialog* ProgressDialogProgress::dialog() const
{
    return m_dialog;
}

bool ProgressDialogProgress::cancelled() const
{
    return m_dialog && m_dialog->wasCanceled();
}

void ProgressDialogProgress::finish()
{
    // A finish with no matching start still closes any open dialog.
    if (m_depth > 0 && --m_depth > 0)
        return;
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
}

} // namespace raz
