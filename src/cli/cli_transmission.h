#pragma once

#include "cli/cli_command.h"
#include "data/dataset.h"
#include "host/dm_host.h"
#include "host/host_link.h"
#include "host/transmission.h"
#include "printing/document_printer.h"
#include "transactions/host_module.h"
#include "transactions/standalone_process.h"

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
// $RAZ_PASSWORD or standard input), and the transaction module with its host
// module over the company's registration and inquiry tables (encrypted
// columns read in clear), the sending runs answering from flags.
class TransmissionSession {
public:
    // Throws RazError when the start-up, the company or the sign-on fails.
    explicit TransmissionSession(Invocation& inv, bool backout = false);
    ~TransmissionSession();

    TDataSet& registrations();
    TDataSet& inquiries();
    // Runs body with a sending module over the tables (engines resting meanwhile).
    void run(const std::function<void(TTransmission&)>& body);
    THostModule& module() { return *m_module; }
    THostLink& link() { return *m_link; }
    TdmHost& host() { return m_module->host(); }

private:
    std::unique_ptr<THostLink> m_link;
    std::unique_ptr<FlagDialogs> m_dialogs;
    TDocumentPrinter m_printer;
    std::unique_ptr<TStandaloneProcess> m_process;
    std::unique_ptr<THostModule> m_module;
};

// Prints a sending run's results, one line per control number (reference):
// control, outcome, status letter, status text; then its messages, indented.
void printReport(Invocation& inv, const TSendReport& report);

// Makes the company with the CMF code the active one; throws when there is none.
void activateCompany(const QString& cmf);

} // namespace raz::cli
