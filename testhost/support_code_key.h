#pragma once

#include <QByteArray>

namespace raz::testhost {

class HostStore;

// The key of the support password of the day as the maker's support holds it:
// the host's "support_code_key" setting, or, when that is empty, the
// "SupportCodeKey" the client ships in data/RAZ.ini beside the program.
// Throws RazError when neither gives a key.
QByteArray supportCodeKey(const HostStore& store);

} // namespace raz::testhost
