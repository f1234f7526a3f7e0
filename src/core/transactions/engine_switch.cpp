/*
 * Builds a switch that rests the registration and inquiry engines and later restores each one's
 * earlier Active state.
 */
#include "transactions/engine_switch.h"

#include "transactions/dm_process.h"
#include "validation/cdv.h"

#include <QList>
#include <QPair>
#include <memory>

namespace raz {

std::function<void(bool on)> engineSwitch(TdmProcess& process)
{
    auto engines = std::make_shared<QList<QPair<TCDV*, bool>>>();
    return [&process, engines](bool on) {
        if (!on) {
            // The remembered list is shared by every copy of the switch. A second off before an on
            // records both engines as inactive, so the next on leaves them off.
            engines->clear();
            for (TCDV* e : {&process.ddvRegT(), &process.ddvInq()}) {
                engines->append(qMakePair(e, e->Active()));
                e->setActive(false);
            }
        } else {
            for (const auto& [e, was] : std::as_const(*engines))
                e->setActive(was);
            engines->clear();
        }
    };
}

} // namespace raz
