/*
 * Owns the program's single host connection and wraps every sending operation in run. run holds a
 * request session, supplies fallback dialogs and printer, brings the registration and inquiry
 * tables up to date, and wires a TTransmission to them before calling the body. The constructor
 * makes this module the current one and installs its document submission and inquiry sending into
 * THostRequests. The destructor removes them only while it is still current. The public send
 * methods only capture the body's result out of run.
 */
#include "transactions/host_module.h"

#include "app/held_errors.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "app/company.h"
#include "host/dm_host.h"
#include "host/transmission_dialogs.h"
#include "transactions/customer_search.h"
#include "transactions/dm_process.h"
#include "transactions/engine_switch.h"
#include "transactions/host_requests.h"
#include "transactions/transfer_inquiry_result.h"
#include "validation/cdv.h"
#include "validation/cdv_table.h"

#include <QList>
#include <QPair>
#include <QScopeGuard>

namespace raz {

namespace {

// The module constructed last; only that same module's destructor clears it.
THostModule* g_current = nullptr;

} // namespace

THostModule::THostModule(THostLink& link, TdmProcess& process, TransmissionDialogs* dialogs, TransmissionPrinter* printer)
    : m_host(std::make_unique<TdmHost>(link, company().MOXCode(), app().ProductIdent())), m_process(process),
      m_dialogs(dialogs), m_printer(printer)
{
    g_current = this;
    // The installed handlers capture this, so they must be removed before the module goes away;
    // the destructor does that while this module is current.
    THostRequests::setDocumentSubmission([this](const QString& control, int kind) { return DocumentSubmission(control, kind); });
    THostRequests::setInquirySend([this](const QString& reference) { SendInquiry(reference); });
}

THostModule::~THostModule()
{
    // An older module destroyed after a newer one leaves the newer module's pointer and handlers
    // in place.
    if (g_current == this) {
        g_current = nullptr;
        THostRequests::setDocumentSubmission({});
        THostRequests::setInquirySend({});
    }
    if (m_host->isOpen())
        m_host->Close();
}

THostModule* THostModule::current()
{
    return g_current;
}

void THostModule::setDialogs(TransmissionDialogs* dialogs)
{
    m_dialogs = dialogs;
}

void THostModule::setPrinter(TransmissionPrinter* printer)
{
    m_printer = printer;
}

void THostModule::run(const std::function<void(TTransmission&)>& body)
{
    // The session lives until run returns, so THostRequests::exchangeRunning is true for the whole
    // body.
    THostRequests::Session session;
    // The fallbacks are created once, on first need, and kept for later runs. They are used only
    // while no dialogs or printer are set.
    if (!m_dialogs && !m_unattended)
        m_unattended = std::make_unique<UnattendedTransmissionDialogs>();
    if (!m_printer && !m_noPrinter)
        m_noPrinter = std::make_unique<NoTransmissionPrinter>();
    const TransmissionSettings settings = TransmissionSettings::fromApplication();
    TransmissionPrinter& printer = m_printer ? *m_printer : *m_noPrinter;
    TTransmission t(*m_host, settings, m_dialogs ? *m_dialogs : *m_unattended, printer);
    printer.runStarted();
    // runFinished follows runStarted even when the body throws.
    const auto finished = qScopeGuard([&printer] { printer.runFinished(); });
    TCDVTable& regt = m_process.tblRegT();
    TCDVTable& inquiries = m_process.tblInquiry();
    // Rows other windows, imports or stations added since the tables were
    // read are found too (the cursor stays where it was).
    for (TDataSet* table : std::initializer_list<TDataSet*>{&regt, &inquiries}) {
        // A closed table is opened; a table being edited is left as it is instead of refreshed.
        if (!table->active())
            table->open();
        else if (!table->inEditMode())
            table->refresh();
    }
    t.setRegistrations(&regt);
    t.setInquiries(&inquiries);
    TCustomerSearch customers(*m_host, settings, m_chooser);
    t.setCustomerLookup(&customers);
    t.setTransferHook([this](const QString& reference) { return TTransferInquiryResult::Run(m_process, reference); });
    // The engines rest while the run writes into the records.
    t.setEngineSwitch(engineSwitch(m_process));
    body(t);
}

TSendReport THostModule::SendRegistrations(const QStringList& controls)
{
    TSendReport report;
    run([&](TTransmission& t) { report = t.SendRegistrations(controls); });
    return report;
}

TSendReport THostModule::SendInquiries(const QStringList& references)
{
    TSendReport report;
    run([&](TTransmission& t) { report = t.SendInquiries(references); });
    return report;
}

bool THostModule::SendRegistrations(QStringList& controls, QStringList& messages)
{
    bool sent = false;
    run([&](TTransmission& t) { sent = t.SendRegistrations(controls, messages); });
    return sent;
}

bool THostModule::SendInquiries(QStringList& references, QStringList& messages)
{
    bool sent = false;
    run([&](TTransmission& t) { sent = t.SendInquiries(references, messages); });
    return sent;
}

QString THostModule::DocumentSubmission(const QString& control, int kind)
{
    // Stays "Failed" unless the transmission assigns an answer.
    QString answer = QStringLiteral("Failed");
    HeldErrors held;
    try {
        run([&](TTransmission& t) {
            // Without the working table the record is left to the caller to mark.
            t.setRegistrations(nullptr);
            answer = t.DocumentSubmission(control, kind, m_process.tblRegtComm());
        });
    } catch (...) {
        // The held errors are released with the answer on both the failing and the normal path,
        // and the exception then goes on to the caller.
        held.release(answer);
        throw;
    }
    held.release(answer);
    return answer;
}

void THostModule::SendInquiry(const QString& reference)
{
    QStringList references{reference};
    QStringList messages;
    SendInquiries(references, messages);
    // Messages are shown only when there are any, one per line.
    if (!messages.isEmpty())
        Prompt::current().information(messages.join(QLatin1Char('\n')));
}

} // namespace raz
