#pragma once

#include "app/login_logic.h"

#include <QObject>
#include <memory>

namespace raz {

class TAccountingModule;
class TCalendarModule;
class TdmDDV;
class TdmdHub;
class TfrmParent;
class THostLink;
class THostLinkWindows;
class TLoginDialog;
class TDocumentPrinter;
class TTransactionModule;
class TDesktopTransmissionDialogs;
class TDesktopImportDialogs;
class TdmdImport;
class TUpkeepModule;

// The desktop client once the dictionary module is up: the host link with its
// windows and the data modules in their order (the maintenance module with its
// engines, the sign-on behind the login dialog, the hub), the main window
// last, wired to one another.
class TDesktopSession : public QObject {
    Q_OBJECT
public:
    explicit TDesktopSession(TLoginLogic::Companies& companies, QObject* parent = nullptr);
    ~TDesktopSession() override;

    // The main window's creation handler: signs on. False when the sign-on failed.
    bool start();

    TfrmParent& window() { return *m_window; }
    TdmdHub& hub() { return *m_hub; }
    TLoginLogic& login() { return *m_login; }
    THostLink& link() { return *m_link; }
    TTransactionModule& transactions() { return *m_transactions; }
    TdmDDV& ddv() { return *m_ddv; }
    TdmdImport& imports() { return *m_imports; }
    TUpkeepModule& upkeep() { return *m_upkeep; }

    // The maker's inventory program, when the company uses it (CompS1 "D").
    void launchInventory();

private:
    TLoginLogic::Companies& m_companies;
    std::unique_ptr<THostLinkWindows> m_linkWindows;
    std::unique_ptr<THostLink> m_link;
    std::unique_ptr<TdmDDV> m_ddv;
    std::unique_ptr<TLoginDialog> m_loginDialog;
    std::unique_ptr<TLoginLogic> m_login;
    std::unique_ptr<TCalendarModule> m_calendar;
    std::unique_ptr<TDocumentPrinter> m_documents; // outlives the transaction module that prints with it
    std::unique_ptr<TTransactionModule> m_transactions;
    std::unique_ptr<TDesktopTransmissionDialogs> m_transmissionDialogs;
    std::unique_ptr<TdmdHub> m_hub;
    std::unique_ptr<TDesktopImportDialogs> m_importDialogs;
    std::unique_ptr<TdmdImport> m_imports;
    std::unique_ptr<TAccountingModule> m_accounting;
    std::unique_ptr<TUpkeepModule> m_upkeep;
    std::unique_ptr<TfrmParent> m_window;
};

} // namespace raz
