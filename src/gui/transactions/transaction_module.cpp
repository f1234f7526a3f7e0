/*
 * Owns the per-company transaction objects and builds them lazily in two layers: build() creates
 * the standalone process, and buildSending() adds the host module and the customer search on top
 * of it. Each accessor calls the builder it needs, so a caller never gets a half-built module. A
 * change of active company or destruction drops all three through reset(), while the gateway is
 * kept. Dialogs, printer and chooser set here go to the host module at once when it exists, or at
 * its creation otherwise.
 */
#include "gui/transactions/transaction_module.h"

#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/dataset.h"
#include "host/dm_host.h"
#include "host/gateway.h"
#include "host/gateway_settings.h"
#include "host/host_link.h"
#include "host/host_link_log.h"
#include "host/transmission.h"
#include "host/transmission_settings.h"
#include "maintenance/dm_ddv.h"
#include "transactions/dm_process.h"
#include "transactions/host_module.h"
#include "transactions/standalone_process.h"
#include "transactions/transfer_inquiry_result.h"
#include "validation/cdv.h"
#include "validation/cdv_table.h"

namespace raz {

namespace {
// Points at the most recently constructed module; the QPointer becomes null when that module is
// destroyed, which is how current() returns nullptr.
QPointer<TTransactionModule> s_module;
} // namespace

TTransactionModule::TTransactionModule(THostLink& link, QObject* parent) : QObject(parent), m_link(link)
{
    setObjectName(QStringLiteral("dmTransactions"));
    s_module = this;
    connect(&company(), &TCompany::activeCompanyChanged, this, [this] { reset(); });
}

TTransactionModule::~TTransactionModule()
{
    reset();
}

TTransactionModule* TTransactionModule::current()
{
    return s_module.data();
}

void TTransactionModule::build()
{
    if (m_process)
        return;
    // The desktop's maintenance module holds the scheme and lists the sign-on
    // chose; the module shares them rather than reading the profile again.
    if (TdmDDV* ddv = TdmDDV::current())
        m_process = std::make_unique<TStandaloneProcess>(ddv->CDVScheme(), ddv->CDVComboItems());
    else
        m_process = std::make_unique<TStandaloneProcess>();
}

void TTransactionModule::buildSending()
{
    build();
    if (m_hostModule)
        return;
    // The host module is built over the process's data module, so build() above must run first; it
    // takes whatever dialogs, printer and chooser are installed at this moment.
    m_hostModule = std::make_unique<THostModule>(m_link, m_process->process(), m_dialogs, m_printer);
    m_hostModule->setCustomerChooser(m_chooser);
    m_customers = std::make_unique<TCustomerSearch>(m_hostModule->host(), TransmissionSettings::fromApplication(), m_chooser);
}

void TTransactionModule::reset()
{
    // Torn down in reverse order of building: the customer search is built from the host module's
    // host, and the host module from the process.
    m_customers.reset();
    m_hostModule.reset();
    m_process.reset();
}

TdmProcess& TTransactionModule::process()
{
    build();
    return m_process->process();
}

TCDVScheme& TTransactionModule::scheme()
{
    build();
    return m_process->scheme();
}

TCDVComboItemList& TTransactionModule::comboList()
{
    build();
    return m_process->comboList();
}

TdmHost& TTransactionModule::host()
{
    return hostModule().host();
}

THostModule& TTransactionModule::hostModule()
{
    buildSending();
    return *m_hostModule;
}

void TTransactionModule::run(const std::function<void(TTransmission&)>& body)
{
    hostModule().run([this, &body](TTransmission& t) {
        // Each run gets a transfer hook that calls this module's TransferInquiryResult, which
        // builds the process through process() if it is not there.
        t.setTransferHook([this](const QString& reference) { return TransferInquiryResult(reference); });
        body(t);
    });
}

TCustomerSearch& TTransactionModule::customers()
{
    buildSending();
    return *m_customers;
}

TGateway& TTransactionModule::gateway()
{
    // Built once over the link and not released by reset(), so it survives a change of company.
    if (!m_gateway)
        m_gateway = std::make_unique<TGateway>(m_link, GatewaySettings::load(), app().LogsPath() + HostLinkLog::FileName);
    return *m_gateway;
}

void TTransactionModule::setDialogs(TransmissionDialogs* dialogs)
{
    // A null pointer falls back to the built-in unattended dialogs, so m_dialogs never becomes
    // null.
    m_dialogs = dialogs ? dialogs : &m_unattended;
    if (m_hostModule)
        m_hostModule->setDialogs(m_dialogs);
}

void TTransactionModule::setPrinter(TransmissionPrinter* printer)
{
    m_printer = printer ? printer : &m_noPrinter;
    if (m_hostModule)
        m_hostModule->setPrinter(m_printer);
}

void TTransactionModule::setChooser(CustomerChooser* chooser)
{
    m_chooser = chooser;
    if (m_hostModule)
        m_hostModule->setCustomerChooser(chooser);
    // The customer search is built with the chooser, so it is rebuilt; without a host module it
    // stays empty until buildSending() creates it with m_chooser.
    m_customers.reset();
    if (m_hostModule)
        m_customers = std::make_unique<TCustomerSearch>(m_hostModule->host(), TransmissionSettings::fromApplication(), m_chooser);
}

bool TTransactionModule::TransferInquiryResult(const QString& reference)
{
    return TTransferInquiryResult::Run(process(), reference);
}

} // namespace raz
