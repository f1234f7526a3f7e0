/*
 * Records a bound control's interface with a guarded pointer to its QObject, plus the containers
 * it lies in, each listed once.
 */
#include "validation/cdv_control.h"

#include "validation/cdv_interface.h"

namespace raz {

TCDVControl::TCDVControl(ICDVInterface* control) : m_control(control), m_object(control ? control->control() : nullptr) {}

void TCDVControl::addContainer(TCDVContainer* container)
{
    if (container && !m_containers.contains(container))
        m_containers.append(container);
}

} // namespace raz
