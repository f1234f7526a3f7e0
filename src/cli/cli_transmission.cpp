/*
 * Supplies what a transmitting command builds on. FlagDialogs turns command flags into the answers
 * a sending or back-out run asks for, and activateCompany selects a company by CMF code.
 * TransmissionSession takes --cmf and --user, lets FlagDialogs take its own options, and then
 * starts the core, activates the company and signs on. Last, it builds the host module over a
 * standalone process. printReport writes a run's results as tab-separated lines.
 */
#include "cli/cli_transmission.h"

#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "cli/cli_app.h"
#include "cli/cli_sign_on.h"
#include "cli/cli_startup.h"
#include "data/dataset.h"
#include "transactions/dm_process.h"
#include "validation/cdv_table.h"

namespace raz::cli {

FlagDialogs::FlagDialogs(Invocation& inv, bool backout)
{
    if (backout) {
        const QString d = inv.option(QStringLiteral("disposition")).toLower();
        // "warehouse" maps to 0 and "inventory" to 1 in any case; a missing or other value maps to
        // 2 and is rejected.
        m_backout.disposition = d == QLatin1String("warehouse") ? 0 : d == QLatin1String("inventory") ? 1 : 2;
        if (m_backout.disposition == 2)
            throw RazError(QStringLiteral("--disposition takes warehouse or inventory"));
        m_backout.reason = inv.option(QStringLiteral("reason")).toUpper();
        m_backout.text = inv.option(QStringLiteral("text"));
        return;
    }
    // A missing --consent leaves m_consent empty; only yes and no set it.
    const QString consent = inv.option(QStringLiteral("consent")).toLower();
    if (consent == QLatin1String("yes"))
        m_consent = true;
    else if (consent == QLatin1String("no"))
        m_consent = false;
    else if (!consent.isEmpty())
        throw RazError(QStringLiteral("--consent takes yes or no"));
    // Defaults to A; "cancel" in any case becomes the empty answer.
    m_disposition = inv.option(QStringLiteral("disposition"), QStringLiteral("A")).toUpper();
    if (m_disposition == QLatin1String("CANCEL"))
        m_disposition.clear();
    else if (m_disposition != QLatin1String("A") && m_disposition != QLatin1String("SM") && m_disposition != QLatin1String("SD"))
        throw RazError(QStringLiteral("--disposition takes A, SM, SD or cancel"));
}

std::optional<bool> FlagDialogs::specialPlateConsent(const QString&)
{
    return m_consent;
}

QString FlagDialogs::inventoryConfirmation(const InventoryConfirmation&)
{
    return m_disposition;
}

TransmissionDialogs::BackoutChoice FlagDialogs::backoutChoice(const QString&, bool warehouseChoice)
{
    BackoutChoice c = m_backout;
    // When this control offers no warehouse choice, a warehouse choice falls back to inventory (0
    // becomes 1).
    if (!warehouseChoice && c.disposition == 0)
        c.disposition = 1;
    return c;
}

void activateCompany(const QString& cmf)
{
    TCompany& c = company();
    // Walks the company list in order and loads the first company whose CMF code matches, trimmed
    // and case-insensitive.
    for (const auto& [name, id] : c.List()) {
        if (c.CMFById(id).trimmed().compare(cmf.trimmed(), Qt::CaseInsensitive) == 0) {
            c.Load(id);
            return;
        }
    }
    throw RazError(QStringLiteral("No company with CMF code %1 (raz-cli company add ...)").arg(cmf.trimmed().toUpper()));
}

TransmissionSession::TransmissionSession(Invocation& inv, bool backout)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString user = inv.option(QStringLiteral("user"));
    // Built before the core starts, so a bad --consent or --disposition fails without any start-up
    // work.
    m_dialogs = std::make_unique<FlagDialogs>(inv, backout);
    // Any error message during start-up aborts the session.
    const int errors = startCoreCounting(inv);
    if (errors > 0)
        throw RazError(QStringLiteral("start-up finished with %1 error(s)").arg(errors));
    ZAZAVizavidivav& a = app();
    activateCompany(cmf);
    m_link = signOn(a, cmf, user);
    // The user name is recorded only after the sign-on has succeeded.
    a.setUserName(user.trimmed().toUpper());
    m_process = std::make_unique<TStandaloneProcess>();
    // The module keeps pointers to the session's dialogs and printer, which therefore must outlive
    // it.
    m_module = std::make_unique<THostModule>(*m_link, m_process->process(), m_dialogs.get(), &m_printer);
}

TransmissionSession::~TransmissionSession()
{
    // The module goes first, then the process it was built over; the link, printer and dialogs it
    // refers to are destroyed after both.
    m_module.reset();
    m_process.reset();
}

TDataSet& TransmissionSession::registrations()
{
    return m_process->process().tblRegT();
}

TDataSet& TransmissionSession::inquiries()
{
    return m_process->process().tblInquiry();
}

void TransmissionSession::run(const std::function<void(TTransmission&)>& body)
{
    m_module->run(body);
}

void printReport(Invocation& inv, const TSendReport& report)
{
    // One tab-separated line per result, each followed by its messages indented four spaces.
    for (const TSendResult& r : report.results) {
        inv.out << r.control.trimmed() << '\t' << TSendResult::outcomeName(r.outcome) << '\t' << r.status << '\t'
                << r.statusText << '\n';
        for (const QString& m : r.messages)
            inv.out << "    " << m.trimmed() << '\n';
    }
}

} // namespace raz::cli
