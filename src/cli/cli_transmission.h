#pragma once

#include "cli/cli_command.h"
#include "data/table.h"
#include "host/dm_host.h"
#include "host/host_link.h"
#include "host/transmission.h"
#include "transactions/customer_search.h"

#include <memory>

namespace raz::cli {

// The questions of a sending run answered from the command's flags:
//   --consent yes|no               special-plate consent (none: the stored answer, else the entry is left out)
//   --disposition A|SM|SD|cancel   the plate the host reserved (default A)
// and of a back-out (backout command):
//   --disposition warehouse|inventory  --reason A-G  --text T
class FlagDialogs : public TransmissionDialogs {
public:
    FlagDialogs(Invocation& inv, bool backout);
    std::optional<bool> specialPlateConsent(const QString& control) override;
    QString inventoryConfirmation(const InventoryConfirmation& info) override;
    BackoutChoice backoutChoice(const QString& control, bool warehouseChoice) override;

private:
    std::optional<bool> m_consent;
    QString m_disposition;
    BackoutChoice m_backout;
};

// What a transmitting command works with: the core started over the data root,
// the company of --cmf active, the user of --user signed on (password from
// $RAZ_PASSWORD or standard input), the host connection, the company's
// registration and inquiry tables, and the sending module answering from flags.
class TransmissionSession {
public:
    // Throws RazError when the start-up, the company or the sign-on fails.
    explicit TransmissionSession(Invocation& inv, bool backout = false);
    ~TransmissionSession();

    TTable& registrations() { return *m_regt; }
    TTable& inquiries() { return *m_inquiries; }
    TTransmission& transmission() { return *m_transmission; }
    TdmHost& host() { return *m_host; }

private:
    std::unique_ptr<THostLink> m_link;
    std::unique_ptr<TdmHost> m_host;
    std::unique_ptr<TTable> m_regt;
    std::unique_ptr<TTable> m_inquiries;
    std::unique_ptr<FlagDialogs> m_dialogs;
    NoTransmissionPrinter m_printer;
    std::unique_ptr<TCustomerSearch> m_customers;
    std::unique_ptr<TTransmission> m_transmission;
    std::function<bool(const QString&)> m_transfer;
};

// Makes the company with the CMF code the active one; throws when there is none.
void activateCompany(const QString& cmf);

} // namespace raz::cli
