/*
 * A tab widget driven by the validation engine: tabs can be hidden along with their pages, and
 * each tab can show an icon picked by index from an image list.
 */
#include "gui/controls/cdv_page_control.h"

#include <QPainter>
#include <QPixmap>

namespace raz {

namespace {
// Default images: a 16-pixel green tick for valid and a red cross for invalid.
QIcon mark(bool valid)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(valid ? QColor(0, 140, 0) : QColor(200, 0, 0), 2.5));
    if (valid) {
        p.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
        p.drawLine(QPointF(6.5, 12), QPointF(13, 4));
    } else {
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(pm);
}
} // namespace

TCDVPageControl::TCDVPageControl(QWidget* parent) : QTabWidget(parent)
{
    m_images = {mark(true), mark(false)};
}

int TCDVPageControl::firstVisiblePage() const
{
    for (int i = 0; i < count(); ++i)
        if (QTabWidget::isTabVisible(i))
            return i;
    return -1;
}

void TCDVPageControl::setTabVisible(int index, bool visible)
{
    QTabWidget::setTabVisible(index, visible);
    // Hiding also hides the page widget itself.
    if (QWidget* page = widget(index); page && !visible)
        page->setVisible(false);
}

void TCDVPageControl::setImageIndex(int index, int image)
{
    m_imageIndexes.insert(index, image);
    // A negative index, or one beyond the image list, leaves the tab with no icon.
    setTabIcon(index, image >= 0 ? m_images.value(image) : QIcon());
}

void TCDVPageControl::bringToFront(int index)
{
    if (QWidget* page = widget(index))
        page->raise();
}

} // namespace raz
