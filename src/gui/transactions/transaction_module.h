#pragma once

#include "host/transmission_dialogs.h"
#include "transactions/customer_search.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace raz {

class TCDVComboItemList;
class TCDVScheme;
class TGateway;
class THostLink;
class TStandaloneProcess;
class TTransmission;
class TdmHost;
class TdmProcess;

// The desktop's transaction module for the active company: the transaction
// data module (tables and engines), the host connection, the sending module
// and the customer search, built on first use and again after a change of
// company. It installs the host requests the entry windows start.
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
    TTransmission& transmission();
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
    std::unique_ptr<TdmHost> m_host;
    std::unique_ptr<TCustomerSearch> m_customers;
    std::unique_ptr<TTransmission> m_transmission;
    std::unique_ptr<TGateway> m_gateway;
};

} // namespace raz
