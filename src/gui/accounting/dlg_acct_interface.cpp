/*
 * A progress dialog for one accounting job. run shows it with OK disabled, routes the posting's
 * onShow messages into the caption and message labels, and runs the job under a wait cursor. It
 * then lets the user close it. A RazError from the job is reported through the current prompt and
 * ends the run without entering the modal loop.
 */
#include "gui/accounting/dlg_acct_interface.h"

#include "accounting/acct_posting.h"
#include "app/prompt.h"
#include "app/raz_error.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

TdlgAcctInterface::TdlgAcctInterface(const QString& prefix, QWidget* parent)
    : TCustomDialogForm(parent), m_caption(new QLabel(this)), m_message(new QLabel(this)), m_ok(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("dlgAcctInterface"));
    setWindowTitle(prefix + QStringLiteral("Accounting Interface"));
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_message, 1);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 32);
}

void TdlgAcctInterface::showLines(const QString& caption, const QString& message)
{
    m_caption->setText(caption);
    m_message->setText(message);
    // Repaints the labels while the job blocks the event loop; user input is held back so clicks
    // cannot act mid-job.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TdlgAcctInterface::run(acct::TAcctPosting& posting, const std::function<void()>& job)
{
    m_ok->setEnabled(false);
    show();
    posting.onShow = [this](const QString& caption, const QString& message) { showLines(caption, message); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        job();
    } catch (const RazError& e) {
        QApplication::restoreOverrideCursor();
        // The handler captures this dialog, so it is cleared on both paths before the dialog can
        // be destroyed.
        posting.onShow = {};
        m_ok->setEnabled(true);
        Prompt::current().error(e.text());
        return;
    }
    QApplication::restoreOverrideCursor();
    posting.onShow = {};
    m_ok->setEnabled(true);
    m_ok->setFocus();
    // The dialog goes modal only here, waiting for OK after the job has finished.
    exec();
}

} // namespace raz
