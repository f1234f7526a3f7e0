#include "gui/app/desktop_session.h"

#include "app/company.h"
#include "app/inventory_command.h"
#include "app/zazavizavidivav.h"
#include "data/dm_data_dictionary.h"
#include "gui/app/custom_raz_form.h"
#include "gui/app/dlg_password_entry.h"
#include "gui/app/dmd_hub.h"
#include "gui/app/frm_parent.h"
#include "gui/app/login_dialog.h"
#include "gui/accounting/accounting_module.h"
#include "gui/calendar/calendar_module.h"
#include "gui/host/host_link_windows.h"
#include "gui/maintenance/frm_options.h"
#include "gui/maintenance/maintenance_windows.h"
#include "gui/reports/report_windows.h"
#include "gui/imports/desktop_import_dialogs.h"
#include "gui/transactions/frm_regu_list.h"
#include "gui/transactions/transaction_windows.h"
#include "gui/transactions/customer_search_dialog.h"
#include "gui/transactions/desktop_transmission_dialogs.h"
#include "gui/transactions/transaction_module.h"
#include "gui/upkeep/upkeep_module.h"
#include "host/cache_values.h"
#include "host/host_link.h"
#include "imports/dm_import.h"
#include "app/app_events.h"
#include "transactions/transaction_list_hooks.h"
#include "maintenance/dm_ddv.h"
#include "printing/document_printer.h"
#include "printing/evr_printer_setting.h"
#include "printing/reports_printer.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>

namespace raz {

TDesktopSession::TDesktopSession(TLoginLogic::Companies& companies, QObject* parent)
    : QObject(parent), m_companies(companies), m_linkWindows(std::make_unique<THostLinkWindows>()),
      m_link(std::make_unique<THostLink>(HostLinkSettings::load(), app().LogsPath() + HostLinkLog::FileName,
                                         m_linkWindows.get())),
      m_ddv(std::make_unique<TdmDDV>()), m_loginDialog(std::make_unique<TLoginDialog>()),
      m_login(std::make_unique<TLoginLogic>(*m_link, companies, *m_loginDialog)),
      m_calendar(std::make_unique<TCalendarModule>()), m_documents(std::make_unique<TDocumentPrinter>()),
      m_transactions(std::make_unique<TTransactionModule>(*m_link)), m_hub(std::make_unique<TdmdHub>()),
      m_window(std::make_unique<TfrmParent>())
{
    // The support password of the day is asked in the "Password Entry" dialog.
    installSupportPasswordRequest([](const QString& user) { return TdlgPasswordEntry::ask(nullptr, user); });
    // Every window runs its customisation section with the general engine.
    TdmDDV* ddv = m_ddv.get();
    // VINs decode through the gateway's Vintelligence service when it works, locally otherwise.
    ddv->setGateway(&m_transactions->gateway());
    TCustomRazForm::setCustomizer([ddv](QWidget* window, const QString& section) { ddv->customize(window, section); });

    m_hub->attach(m_window.get());
    registerTransactionWindows(*m_hub);
    registerMaintenanceWindows(*m_hub, *m_ddv);
    registerReportWindows(*m_hub, m_window.get());
    m_calendar->attach(*m_hub, m_window.get());
    // Documents: the sending runs print with the document printer, so do the
    // lists' Print menus; reports "to the printer" go to the reports printer
    // of the printer settings (the system's default printer unless one is set).
    TEVRPrinterSetting::setDefaultPrinterSource([] { return QPrinterInfo::defaultPrinterName(); });
    TReportsPrinter::installAsReportPrinter();
    m_transactions->setPrinter(m_documents.get());
    TTransactionListHooks::instance().printDocument = [documents = m_documents.get()](const QString& table, int code,
                                                                                       const QString& control) {
        documents->PrintDocument(table, code, control);
    };
    TTransactionListHooks::instance().printDocuments = [documents = m_documents.get()](const QString& table, int code,
                                                                                        const QStringList& controls) {
        documents->PrintDocuments(table, code, controls);
    };
    // The questions of a sending run and the choice among customers found are the list windows' dialogs.
    m_transmissionDialogs = std::make_unique<TDesktopTransmissionDialogs>(m_window.get());
    m_transactions->setDialogs(m_transmissionDialogs.get());
    m_transactions->setChooser(new TCustomerSearchDialog(m_window.get()));
    THostLink& link = *m_link;
    TLoginLogic& login = *m_login;
    TfrmParent& window = *m_window;

    auto& steps = login.steps();
    steps.closeOtherWindows = [&window] { return window.closeChildWindows(); };
    steps.setComboQueryFile = [ddv](const QString& file) { ddv->setComboQueryFile(file); };
    // The web-service calls (VIN, NMVTIS, ATC) sign on with the accepted user's values.
    steps.gateway = [](const TLoginLogic::GatewaySignOn& g) {
        TCacheValues::instance().signOn(g.stateCode, g.cmf, g.tokenTimeout, g.password, g.registryKey, g.user, g.product);
    };
    steps.ensureCompanyTables = [] {
        if (auto* dictionary = TdmDataDictionary::current(); dictionary && company().Id() > 0)
            dictionary->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(company().Id()));
    };

    auto& ws = window.services();
    ws.changeUserCompany = [&login](bool change) { return login.ChangeUserCompany(change); };
    ws.companyCaption = [this] {
        return m_companies.activeId() > 0 ? m_companies.activeName() + QStringLiteral(" (") + m_companies.activeDmvCode()
                                                + QLatin1Char(')')
                                          : QString();
    };
    ws.accountingEnabled = [this] { return m_companies.activeId() > 0 && app().ACCTInterface(m_companies.activeId()) > 0; };
    ws.messagePending = [&link] { return link.HlinkMessagePending(); };
    ws.hostToken = [&link, &login] { return link.HlinkGetToken(login.cmf(), app().ProductIdent(), app().UserName()); };
    ws.cmf = [&login] { return login.cmf(); };
    ws.liveChatName = [&login] { return login.liveChatName(); };
    ws.showOptions = [&window] {
        TfrmOptions::Execute(&window, company().Id(), [&window] { window.refreshAfterSignOn(); });
    };

    auto& hs = m_hub->services();
    hs.showMessages = [&link] {
        link.HlinkViewMsg();
        app().setMessageIndicator(link.HlinkMessagePending());
    };
    hs.commSetup = [&link] { link.HlinkConfiguration(); };
    hs.passUpdate = [&login] { login.UpdatePassword(); };
    hs.passPreference = [&link] { link.HlinkMoxAuthPref(); };
    hs.commLog = [&link, &window] { THostLinkWindows::showCommunicationsLog(link.HlinkViewLog(), &window); };
    hs.inventory = [this] { launchInventory(); };

    // Deal imports: the registration list's "Import" runs them; the module's
    // timer (project setting UseSystemTray) asks an open list to import when
    // new deal files arrive.
    m_importDialogs = std::make_unique<TDesktopImportDialogs>(m_window.get());
    m_imports = std::make_unique<TdmdImport>([this]() -> TdmProcess& { return m_transactions->process(); },
                                             [this]() -> TCDVComboItemList& { return m_transactions->comboList(); });
    m_imports->setDialogs(m_importDialogs.get());
    m_imports->setGateway(&m_transactions->gateway());
    TTransactionListHooks::instance().importRun = [imports = m_imports.get()] {
        imports->RunImport();
        return TTransactionListHooks::ImportResult{imports->lastRevalidated(), imports->importedDeals(),
                                                   app().ImportTypeFileOrDirect() == QLatin1String("D")};
    };
    m_imports->setAutoStart([this] {
        if (m_window->findChildren<TfrmReguList*>().isEmpty() || company().Id() <= 0)
            return false;
        Q_EMIT TAppEvents::instance().importRequested();
        return true;
    });
    m_imports->setAutomatic(app().project().UseSystemTray);
    m_accounting = std::make_unique<TAccountingModule>(*m_link, m_transactions->gateway());
    m_accounting->attach(*m_hub, *m_imports);
    // Backup, restore, rebuild, recovery and the overnight run.
    m_upkeep = std::make_unique<TUpkeepModule>(window, *m_transactions, link, *m_ddv);
    m_upkeep->attach(*m_hub, login);
}

TDesktopSession::~TDesktopSession()
{
    // The window goes first: its children may still call into the hub and
    // the modules; then the modules in the reverse order of their creation.
    m_window.reset();
    TTransactionListHooks::instance().importRun = {};
    m_upkeep.reset();
    TTransactionListHooks::instance().printDocument = {};
    TTransactionListHooks::instance().printDocuments = {};
    m_accounting.reset();
    m_imports.reset();
    m_hub.reset();
    m_calendar.reset();
    m_ddv->setGateway(nullptr); // the gateway goes with the transaction module
    m_transactions.reset();
    TCustomRazForm::setCustomizer({});
    installSupportPasswordRequest({});
}

bool TDesktopSession::start()
{
    return m_window->startUp();
}

void TDesktopSession::launchInventory()
{
    if (m_companies.activeId() <= 0 || m_companies.activeSetting(QStringLiteral("CompS1")) != QLatin1String("D"))
        return;
    const QString cmf = m_companies.activeCmf();
    const QString token = m_link->HlinkGetToken(cmf, app().ProductIdent(), app().UserName());
    if (token.isEmpty())
        return;
    const auto command = InventoryCommand::make(app().ExePath(), token, cmf, app().UserName(), m_link->HlinkPCID());
    // The program is the maker's, outside this system: started only when installed.
    if (!QFileInfo(command.program).isExecutable())
        return;
    QProcess::startDetached(command.program, command.arguments, command.workingFolder);
}

} // namespace raz
