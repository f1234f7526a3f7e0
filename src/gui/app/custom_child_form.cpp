#include "gui/app/custom_child_form.h"

#include <QCloseEvent>
#include <QDesktopServices>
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
    QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

void TCustomChildForm::notify(Notice notice)
{
    if (m_callback)
        m_callback(this, notice);
}

void TCustomChildForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        notify(Notice::Closed);
}

} // namespace raz
