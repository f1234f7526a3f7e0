#pragma once

namespace raz {

class TdmdHub;
class TdmdImport;
class TGateway;
class THostLink;

// The desktop's accounting interface: the "Accounting List" window the hub
// opens for "actShowAccountingList" (posting through the host link and the
// gateway), and the ADP deal recovery the import run offers.
class TAccountingModule {
public:
    TAccountingModule(THostLink& link, TGateway& gateway) : m_link(link), m_gateway(gateway) {}
    void attach(TdmdHub& hub, TdmdImport& imports);

private:
    THostLink& m_link;
    TGateway& m_gateway;
};

} // namespace raz
