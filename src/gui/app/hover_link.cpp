/*
 * Keeps a label's link look in step with both hover and keyboard focus. Each handler goes through
 * setHot, which sets the style sheet and the cursor. Leaving the label or losing focus keeps it
 * hot while the other source still applies.
 */
#include "gui/app/hover_link.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace raz {

THoverLink::THoverLink(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHot(false);
}

void THoverLink::setHot(bool hot)
{
    m_hot = hot;
    setStyleSheet(hot ? QStringLiteral("color: blue; text-decoration: underline;") : QString());
    setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void THoverLink::enterEvent(QEnterEvent* event)
{
    setHot(true);
    QLabel::enterEvent(event);
}

void THoverLink::leaveEvent(QEvent* event)
{
    setHot(hasFocus());
    QLabel::leaveEvent(event);
}

void THoverLink::mouseReleaseEvent(QMouseEvent* event)
{
    // A left release counts only inside the label, so dragging off before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void THoverLink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        // The activation keys are consumed here rather than passed on to QLabel.
        return;
    }
    QLabel::keyPressEvent(event);
}

void THoverLink::focusInEvent(QFocusEvent* event)
{
    setHot(true);
    QLabel::focusInEvent(event);
}

void THoverLink::focusOutEvent(QFocusEvent* event)
{
    setHot(underMouse());
    QLabel::focusOutEvent(event);
}

} // namespace raz
