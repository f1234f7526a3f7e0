#include "gui/app/custom_child_form.h"

#include "app/prompt.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QMdiSubWindow>
#include <QUrl>

namespace raz {

TCustomChildForm::TCustomChildForm(QWidget* parent) : QWidget(parent), TCustomRazForm(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    refuseConditionalTaboo();
    setEnterAsTab(true);
}

QWidget* TCustomChildForm::navPanel() const
{
    if (!m_navPanel)
        m_navPanel = findChild<QWidget*>(QStringLiteral("pnlNav"));
    return m_navPanel;
}

void TCustomChildForm::OpenURL(const QString& url)
{
    if (url.trimmed().isEmpty())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(url)))
        Prompt::current().warning(QStringLiteral("Unable to open %1: no web browser or viewer for it is set up on this computer.")
                                      .arg(url));
}

void TCustomChildForm::notify(Notice notice)
{
    if (m_callback)
        m_callback(this, notice);
}

void TCustomChildForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    notify(Notice::Closed);
    // A window that closes itself (Cancel on its last new record, Exit, the end
    // of a sending run) takes its frame inside the main window along; without
    // this the frame stays behind as an empty shell.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
}

} // namespace raz
