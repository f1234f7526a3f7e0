/*
 * Runs the options window's printer test on a link that lives only for this call: connect, ask for
 * the status, disconnect, then turn the result into the label text.
 */
#include "printing/printer_test.h"

#include "printing/printer_link.h"

#include <exception>

namespace raz {

QString TestCertificatePrinter(const QString& address)
{
    // A blank address returns before any connection or prompt.
    if (address.trimmed().isEmpty())
        return {};
    try {
        TPrinterLink link;
        // -1 means the clerk chose Cancel in the Retry prompt.
        if (link.ConnectPrinter(address.trimmed()) < 0)
            return QStringLiteral("Failure");
        const TPrinterLink::Status status = link.QueryPrinterStatus(address.trimmed());
        link.DisconnectPrinter(address.trimmed());
        return status.ok ? QStringLiteral("Ok") : status.text;
    } catch (const std::exception&) {
        return QStringLiteral("Failure");
    }
}

} // namespace raz
