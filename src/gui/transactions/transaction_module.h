#pragma once

#include "host/transmission_dialogs.h"
#include "transactions/customer_search.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace raz {

class TCDVComboItemList;
class TCDVScheme;
class TGateway;
class THostLink;
class TStandaloneProcess;
class THostModule;
class TTransmission;
class TdmHost;
class TdmProcess;

// The desktop's transaction module for the active company: the transaction
// data module (tables and engines), its host module (the connection, the
// sending runs, the host requests the entry windows start) and the customer
// search, built on first use and again after a change of company.
//
// The questions of a sending run go to the installed dialogs (the list
// windows' dialogs), by default answered as an unattended run does.
class TTransactionModule : public QObject {
    Q_OBJECT
public:
    explicit TTransactionModule(THostLink& link, QObject* parent = nullptr);
    ~TTransactionModule() override;
    // The module alive; nullptr when none.
    static TTransactionModule* current();

    TdmProcess& process();
    TCDVScheme& scheme();
    TCDVComboItemList& comboList();
    TdmHost& host();
    THostModule& hostModule();
    // A sending run over the working tables (inside a host session, engines
    // resting); accepted inquiries are carried into their registrations with
    // the VIN fill and the registration revalidated.
    void run(const std::function<void(TTransmission&)>& body);
    TCustomerSearch& customers();
    THostLink& link() { return m_link; }
    // The gateway of the web-service calls (Send To ATC, NMVTIS).
    TGateway& gateway();

    void setDialogs(TransmissionDialogs* dialogs);
    void setPrinter(TransmissionPrinter* printer);
    void setChooser(CustomerChooser* chooser);

    // TransferInquiryResult over the module's tables, with the VIN fill.
    bool TransferInquiryResult(const QString& reference);

    // Drops everything built for the company (the next use builds it again).
    void reset();

private:
    void build();
    void buildSending();

    THostLink& m_link;
    UnattendedTransmissionDialogs m_unattended;
    NoTransmissionPrinter m_noPrinter;
    TransmissionDialogs* m_dialogs = &m_unattended;
    TransmissionPrinter* m_printer = &m_noPrinter;
    CustomerChooser* m_chooser = nullptr;
    std::unique_ptr<TStandaloneProcess> m_process;
    std::unique_ptr<THostModule> m_hostModule;
    std::unique_ptr<TCustomerSearch> m_customers;
    std::unique_ptr<TGateway> m_gateway;
};

} // namespace raz
