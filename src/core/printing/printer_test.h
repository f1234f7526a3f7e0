#pragma once

#include <QString>

namespace raz {

// The certificate printer test of the options window: connects to the
// address, asks the printer's status and disconnects. Returns what the label
// beside the address shows: "Ok", the printer's status text ("Paper out"),
// or "Failure" when no connection was made or an error occurred. An empty
// address tests nothing and returns an empty text.
QString TestCertificatePrinter(const QString& address);

} // namespace raz
