/*
 * Wires the accounting interface into the desktop: it registers a factory for the Accounting List
 * window, gives the options pages their template send and fetch actions, and hands the import run
 * its ADP recovery offer. Each posting action goes through runInDialog, which opens the active
 * company's tables, builds a posting over the host link and gateway, and runs the job inside the
 * progress dialog. The link and gateway are captured by pointer, so the objects they refer to must
 * outlive every window and callback registered here.
 */
#include "gui/accounting/accounting_module.h"

#include "accounting/acct_posting.h"
#include "accounting/acct_tables.h"
#include "accounting/adp_recovery.h"
#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "gui/accounting/dlg_acct_interface.h"
#include "gui/accounting/fra_acct_interface.h"
#include "gui/accounting/frm_accounting_list.h"
#include "gui/accounting/frm_adp_recover_deals.h"
#include "gui/app/dmd_hub.h"
#include "imports/dm_import.h"

#include <QApplication>
#include <functional>

namespace raz {

namespace {

// One job of the interface dialog over the active company's tables: the
// dialog shows the posting's lines while the job runs.
void runInDialog(THostLink& link, TGateway* gateway,
                 const std::function<void(acct::TAcctPosting&, TdlgAcctInterface&)>& job)
{
    acct::TAcctTables tables = acct::TAcctTables::forActiveCompany();
    tables.OpenTables();
    acct::TAcctPosting posting(tables, link, gateway, app().HlinkPath());
    // The dialog title prefix is "R&R " for the Rr interface and "ADP " for any other.
    const bool rr = tables.activeInterface() == acct::Interface::Rr;
    TdlgAcctInterface dialog(rr ? QStringLiteral("R&R ") : QStringLiteral("ADP "), QApplication::activeWindow());
    dialog.run(posting, [&] { job(posting, dialog); });
}

} // namespace

void TAccountingModule::attach(TdmdHub& hub, TdmdImport& imports)
{
    // The lambdas capture these pointers rather than this, so they depend on the link and gateway,
    // not on the module object.
    THostLink* link = &m_link;
    TGateway* gateway = &m_gateway;
    hub.registerWindow(QStringLiteral("actShowAccountingList"), QString::fromLatin1(TfrmAccountingList::staticMetaObject.className()),
                       [link, gateway] {
                           TfrmAccountingList::Services s;
                           s.postingOption = [] {
                               // The setting is read afresh from the active company on each call;
                               // interfaces other than ADP get an empty option.
                               acct::TAcctTables tables = acct::TAcctTables::forActiveCompany();
                               return tables.activeInterface() == acct::Interface::Adp
                                   ? tables.setting(acct::Table::Adp, QStringLiteral("PostingOption"))
                                   : QString();
                           };
                           s.post = [link, gateway](const QString& day) {
                               runInDialog(*link, gateway, [&day](acct::TAcctPosting& posting, TdlgAcctInterface& dialog) {
                                   const acct::TAcctPostStatus::Row row = posting.PostDay(day);
                                   // When the row carries no status, its error message is shown in
                                   // its place.
                                   dialog.showLines(QStringLiteral("Accounting Interface:"),
                                                    row.status.isEmpty() ? row.errorMessage : row.status);
                               });
                           };
                           return new TfrmAccountingList(std::move(s));
                       });
    // The options window's accounting pages send and fetch the templates through the link.
    TfraAcctInterface::setHostServices(
        {[link, gateway] { runInDialog(*link, gateway, [](acct::TAcctPosting& p, TdlgAcctInterface&) { p.SendTemplates(false); }); },
         [link, gateway] {
             runInDialog(*link, gateway, [](acct::TAcctPosting& p, TdlgAcctInterface&) { p.FetchTemplates(company().Name1()); });
         }});
    imports.setOfferAdpRecovery([] { acct::TAdpRecovery::OfferAdpRecovery([](acct::TAdpRecovery& r) {
                                    TfrmAdpRecoverDeals window(r, QApplication::activeWindow());
                                    window.exec();
                                }); });
}

} // namespace raz
