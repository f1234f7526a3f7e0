#pragma once

#include <functional>

namespace raz {

class TdmProcess;

// A switch for the two transaction engines of a process: off (false) rests
// both and remembers how each was; on (true) brings each back as it was, so
// an engine a window had switched off stays off. For runs that write replies
// into the records.
std::function<void(bool on)> engineSwitch(TdmProcess& process);

} // namespace raz
