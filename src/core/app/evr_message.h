#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace raz {

// The host-message indicator: while on, it blinks one control of the main
// window (the message banner) once a second. The window registers how to show
// and hide that control, so this object needs no widget.
class TEVRMessage : public QObject {
    Q_OBJECT
public:
    using SetVisible = std::function<void(bool)>;

    explicit TEVRMessage(QObject* parent = nullptr);

    void setTarget(SetVisible setVisible);
    // On starts the blinking; off stops it and hides the control; the current
    // state again does nothing.
    void setActive(bool on);
    bool isActive() const { return m_timer.isActive(); }
    // Whether the control is shown at the moment.
    bool isShown() const { return m_shown; }

private:
    void tick();
    void show(bool visible);

    QTimer m_timer;
    SetVisible m_setVisible;
    bool m_shown = false;
};

} // namespace raz
