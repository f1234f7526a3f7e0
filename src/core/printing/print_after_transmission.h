#pragma once

#include <QChar>
#include <QString>
#include <functional>

namespace raz {

class TDataSet;
class TransmissionPrinter;

// What the printing after a transmission reads of the accepted registration.
struct TransmittedRegistration {
    QString control;
    QString plateKind; // PlateTagCode
    QString ownExempt; // "A": the owner's address changed
    QString vehAxle;   // "Y": a speed title
    // From the record the dataset is on.
    static TransmittedRegistration from(const TDataSet& regt);
};

struct AfterTransmissionOptions {
    bool pullTicketPrint = false;        // the station's PullTicketPrint
    QChar inventoryMode = QLatin1Char('C'); // the company's inventory mode
    // Both from the application and the active company.
    static AfterTransmissionOptions fromApplication();
};

// The documents of a registration the host has just accepted, in this order:
// the pull ticket (when the station prints them and it is due), the title
// application, the address verification (OwnExempt "A", always), the
// registration receipt, the speed title receipt and the registration
// certificate, each when due. After the certificate, unless the run is a
// batch, the clerk is asked "Was the Registration Certificate printing
// successful?"; each No sends the reprint transaction (reprint) and, when the
// host allows it, prints the certificate again and asks again.
void PrintAfterTransmission(const TransmittedRegistration& record, bool batch, TransmissionPrinter& printer,
                            const std::function<bool()>& reprint, const AfterTransmissionOptions& options);

} // namespace raz
