/*
 * Builds the overnight run's hooks: bundle reports for the loaded company, a check that its
 * accounting interface is active, enabled and posts overnight, the overnight posting itself, and
 * the purge of old posting-status rows. The posting hook captures the link pointer, so the link
 * must outlive the returned hooks.
 */
#include "upkeep/overnight_hooks.h"

#include "accounting/acct_post_status.h"
#include "accounting/acct_posting.h"
#include "accounting/acct_tables.h"
#include "app/clock.h"
#include "app/log_file.h"
#include "app/raz_error.h"
#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "host/gateway.h"
#include "host/host_link_log.h"
#include "reports/bundle_reports.h"

namespace raz {

TOvernightRun::Hooks standardOvernightHooks(THostLink* link)
{
    TOvernightRun::Hooks hooks;
    // The run has loaded the company and logged the step's line itself.
    hooks.bundleReports = [](int) {
        // Report progress text is discarded and the hook always reports success; any failure can
        // only leave through an exception.
        TBundleReports::MakeBundleReports(company(), [](const QString&) {});
        return true;
    };
    hooks.accountingEnabled = [](int) {
        try {
            const acct::TAcctTables tables = acct::TAcctTables::forActiveCompany();
            return tables.activeInterface() != acct::Interface::None && tables.InterfaceEnabled() && tables.PostsOvernight();
        } catch (const RazError&) {
            return false; // settings that cannot be read post nothing
        }
    };
    if (link) {
        // Set only when a link exists, so the run treats a missing posting hook as nothing to
        // post.
        hooks.accountingPosting = [link](int, const QDate& lastRun) {
            ZAZAVizavidivav& a = app();
            acct::TAcctTables tables = acct::TAcctTables::forActiveCompany();
            TGateway gateway(*link, GatewaySettings::load(), a.LogsPath() + HostLinkLog::FileName);
            acct::TAcctPosting posting(tables, *link, &gateway, a.HlinkPath());
            posting.setSilent(true);
            try {
                // Posts from the last run's date up to today; the false result lets the run log
                // the failure without failing the company.
                return posting.PostOvernight(lastRun, Clock::today());
            } catch (const RazError& e) {
                a.WriteLog(3, TLogFile::MarkerE, true, QString(), e.text());
                return false; // the run logs the company's failed posting
            }
        };
    }
    hooks.accountingPurge = [](int) {
        // Rows older than AcctPurgeDays before today are purged from the active company's folder.
        acct::TAcctPostStatus::purge(app().AcctPurgeDays(), Clock::today(), company().CompanyPath());
    };
    return hooks;
}

} // namespace raz
