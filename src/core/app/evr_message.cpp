/*
 * Blinks a registered control through a one-second timer: setActive starts or stops the timer,
 * each tick flips the shown state, and stopping ends with the control hidden.
 */
#include "app/evr_message.h"

namespace raz {

TEVRMessage::TEVRMessage(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TEVRMessage::tick);
}

void TEVRMessage::setTarget(SetVisible setVisible)
{
    m_setVisible = std::move(setVisible);
}

void TEVRMessage::setActive(bool on)
{
    if (on == m_timer.isActive())
        return;
    if (on) {
        m_timer.start();
    } else {
        m_timer.stop();
        show(false);
    }
}

void TEVRMessage::tick()
{
    show(!m_shown);
}

void TEVRMessage::show(bool visible)
{
    m_shown = visible;
    // With no target registered the state still flips, so isShown() stays meaningful.
    if (m_setVisible)
        m_setVisible(visible);
}

} // namespace raz
