/*
 * Decides which documents a registration the host has just accepted gets, and asks the printer for
 * each one in a fixed order. The record's fields come from the dataset through
 * TransmittedRegistration::from, and the station and company options come through fromApplication.
 * All due checks use the inventory mode passed in the options instead of re-reading the company.
 */
#include "printing/print_after_transmission.h"

#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/dataset.h"
#include "host/record_fields.h"
#include "host/transmission_dialogs.h"
#include "printing/document_table.h"

namespace raz {

TransmittedRegistration TransmittedRegistration::from(const TDataSet& regt)
{
    TransmittedRegistration r;
    r.control = recordfields::text(regt, QStringLiteral("Control"));
    // Upper-cased here as well; IsDocumentDue upper-cases again after trimming.
    r.plateKind = recordfields::text(regt, QStringLiteral("PlateTagCode")).toUpper();
    r.ownExempt = recordfields::text(regt, QStringLiteral("OwnExempt"));
    r.vehAxle = recordfields::text(regt, QStringLiteral("VehAxle"));
    return r;
}

AfterTransmissionOptions AfterTransmissionOptions::fromApplication()
{
    AfterTransmissionOptions o;
    o.pullTicketPrint = app().PullTicketPrint();
    o.inventoryMode = documents::inventoryMode();
    return o;
}

void PrintAfterTransmission(const TransmittedRegistration& record, bool batch, TransmissionPrinter& printer,
                            const std::function<bool()>& reprint, const AfterTransmissionOptions& options)
{
    using namespace documents;
    const auto due = [&](int code) { return IsDocumentDue(code, record.plateKind, options.inventoryMode); };
    const QString& control = record.control;
    if (options.pullTicketPrint && due(PullTicket))
        printer.printDocument(control, PullTicket);
    if (due(TitleApplication))
        printer.printDocument(control, TitleApplication);
    // This depends only on OwnExempt, so it is checked even for MC and MU plates, which get no
    // other due document.
    if (record.ownExempt == QLatin1String("A"))
        printer.printDocument(control, AddressVerification);
    if (due(RegistrationReceipt))
        printer.printDocument(control, RegistrationReceipt);
    if (IsSpeedTitleReceiptDue(record.plateKind, record.vehAxle))
        printer.printDocument(control, SpeedTitleReceipt);
    // Without a due certificate there is nothing to ask about.
    if (!due(RegistrationCertificate))
        return;
    printer.printDocument(control, RegistrationCertificate);
    if (batch)
        return;
    for (;;) {
        const Prompt::Button answer = Prompt::current().ask(
            Prompt::Kind::Question, QStringLiteral("Was the Registration Certificate printing successful?"),
            Prompt::Yes | Prompt::No | Prompt::Cancel, Prompt::Yes);
        // Yes and Cancel both end the loop; only No continues.
        if (answer != Prompt::No)
            return;
        // A missing or refused reprint skips the print, but the question is asked again.
        if (reprint && reprint())
            printer.printDocument(control, RegistrationCertificate);
    }
}

} // namespace raz
