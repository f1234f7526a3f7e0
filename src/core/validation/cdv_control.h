#pragma once

#include <QList>
#include <QPointer>

namespace raz {

class ICDVInterface;
class TCDVContainer;

// A bound control and the containers in which it lies.
class TCDVControl {
public:
    explicit TCDVControl(ICDVInterface* control);

    // The control's interface; nullptr once the control is gone.
    ICDVInterface* control() const { return m_object ? m_control : nullptr; }
    QObject* object() const { return m_object; }
    QList<TCDVContainer*>& containers() { return m_containers; }
    const QList<TCDVContainer*>& containers() const { return m_containers; }
    void addContainer(TCDVContainer* container);

private:
    ICDVInterface* m_control;
    QPointer<QObject> m_object;
    QList<TCDVContainer*> m_containers;
};

} // namespace raz
