#pragma once

#include <QString>

namespace raz {

// An eight-character code that identifies this workstation: the first four
// bytes of the machine id, each XOR-ed with the previous result (the first with
// the seed), written as upper-case hexadecimal. "BAD CODE" when the machine id
// cannot be read.
QString machineCode(quint8 seed, const QString& machineIdFile = QStringLiteral("/etc/machine-id"));

} // namespace raz
