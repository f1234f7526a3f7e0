/*
 * Runs the sign-on and what follows it. ChangeUserCompany shows the first-run wizard when it is
 * due, then calls Login, which loops over the login view and the host link's pre-authentication
 * and verification-method check. On success it loads the company, stores the user, and caches the
 * CMF code, display names and query file that the getters return. It then calls the optional Steps
 * callbacks in a fixed order, with the one-time tasks guarded by app flags. The password reset,
 * set-up and password update helpers talk to the same host link.
 */
#include "app/login_logic.h"

#include "app/app_events.h"
#include "app/clock.h"
#include "app/lease_owner_names.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "host/host_link.h"

#include <QRegularExpression>

namespace raz {

TLoginLogic::TLoginLogic(THostLink& link, Companies& companies, TLoginView& view)
    : m_link(link), m_companies(companies), m_view(view)
{
    // The one step given a default; every other Steps member stays empty until set through
    // steps().
    m_steps.ownerNameMigration = [] { TLeaseOwnerNames::Migrate(); };
}

QString TLoginLogic::liveChatForm(const QString& displayName)
{
    // Only ASCII letters count, so digits and accented letters split or end words: "José 2nd"
    // gives "Jos+Nd".
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]+"));
    QStringList words;
    for (auto it = letters.globalMatch(displayName); it.hasNext();) {
        const QString w = it.next().captured(0);
        words << w.left(1).toUpper() + w.mid(1).toLower();
    }
    return words.join(QLatin1Char('+'));
}

int TLoginLogic::idFor(const QString& companyText) const
{
    // The first company whose name matches exactly wins. 0 means the text names no company, as
    // when the dialog shows a free-text CMF box.
    for (const auto& c : m_companies.list()) {
        if (c.name == companyText)
            return c.id;
    }
    return 0;
}

QString TLoginLogic::cmfFor(const QString& companyText) const
{
    for (const auto& c : m_companies.list()) {
        if (c.name == companyText)
            return c.cmf;
    }
    // A free-text box holds the CMF code itself.
    return companyText;
}

bool TLoginLogic::ChangeUserCompany(bool isChangeRequest)
{
    Q_UNUSED(isChangeRequest)
    ZAZAVizavidivav& a = app();
    const QString product = a.ProductIdent();

    // 1. The first-run wizard, also once after every program update.
    if (m_companies.list().isEmpty() || product != a.WelcomeVersion()) {
        if (m_steps.welcome && m_steps.welcome())
            a.setWelcomeVersion(product);
    }

    // 2. No companies: nobody can sign on.
    const THostLink::SignOnState before = m_link.signOnState();
    // A default Result is not signed on, so with no companies the rest is skipped and false is
    // returned.
    Result result;
    if (!m_companies.list().isEmpty())
        result = Login();

    if (result.signedOn) {
        // Login returns the user ID in upper case, so a stored name in other case also counts as a
        // change.
        const bool change = result.companyId != m_companies.activeId() || result.userId != a.UserName();
        if (change) {
            // A window that keeps unsaved work open stops the change: the
            // company and user signed on before stay, and so does their sign-on.
            if (m_steps.closeOtherWindows && !m_steps.closeOtherWindows()) {
                m_link.restoreSignOn(before);
                return false;
            }
            // On the first sign-on of the run there is no earlier token to clear and no queries to
            // re-expand.
            if (m_signedOnOnce) {
                // The sign-on just made holds the new user's token: what ends
                // is the token of the one signed on before.
                m_link.HlinkClearReplacedToken();
                if (m_steps.reexpandQueries)
                    m_steps.reexpandQueries();
            }
        }
        // Loading comes before the reads of activeType, activeCmf and the type below, which all
        // describe the company loaded here.
        m_companies.load(result.companyId);
        a.setUserName(result.userId);
        // The next start offers the same user ID (never the password).
        a.StationConfig().write(LastUserKey, result.userId);
        m_password = result.password;

        const QString type = m_companies.activeType();
        // Salvage companies get their own query file. An empty type letter always gets the
        // standard one.
        const bool salvage = !type.isEmpty() && a.project().SalvageCompanyType.contains(type);
        m_comboQueryFile = salvage ? QStringLiteral("CDVQuerySalvage.txt") : QStringLiteral("CDVQuery.TXT");
        if (m_steps.setComboQueryFile)
            m_steps.setComboQueryFile(m_comboQueryFile);
        m_type12 = type == QLatin1String("P"); // the twelfth company type

        // Runs on the first sign-on of the run and on every later change of company or user, not
        // on a repeated sign-on as the same pair.
        if ((change || !m_signedOnOnce) && m_steps.ensureCompanyTables)
            m_steps.ensureCompanyTables();

        m_cmf = m_companies.activeCmf();
        // HlinkGetUserName is asked after the sign-on. liveChatForm then turns it into the
        // "+"-joined form.
        m_displayName = m_link.HlinkGetUserName();
        m_liveChatName = liveChatForm(m_displayName);

        if (m_steps.gateway)
            m_steps.gateway({a.project().StateCode, m_cmf, m_password, THostLink::RegistryKey, a.UserName(), product,
                             a.HlinkTokenTimeout()});

        // One-time tasks: marked done only once the part that does them is there.
        if (a.LoginValue().isEmpty() && m_steps.dataFileUpdate) {
            m_steps.dataFileUpdate();
            a.setLoginValue(QStringLiteral("1"));
        }
        if (a.DealListSorted().isEmpty() && m_steps.ownerNameMigration) {
            try {
                m_steps.ownerNameMigration();
            } catch (const std::exception&) {
                // Marked done all the same.
            }
            a.setDealListSorted(QStringLiteral("1"));
        }
        // Runs whenever the clock is past NextDailyProcessingTime. This method does not move that
        // time itself.
        if (m_steps.overnight && Clock::now() > a.NextDailyProcessingTime())
            m_steps.overnight();

        m_signedOnOnce = true;
        // Emitted only after a successful sign-on and after all the steps above.
        Q_EMIT TAppEvents::instance().signOnCompleted();
    }

    // Also runs when this call was cancelled or refused, as long as an earlier sign-on of the run
    // still holds.
    if (m_signedOnOnce && m_steps.ensureVinDecoder)
        m_steps.ensureVinDecoder();
    return result.signedOn;
}

TLoginLogic::Result TLoginLogic::Login()
{
    ZAZAVizavidivav& a = app();
    TLoginView::Request request;
    int selected = 0;
    const auto list = m_companies.list();
    for (int i = 0; i < list.size(); ++i) {
        request.companyNames << list.at(i).name;
        // Preselects the active company. When none matches, the first entry (index 0) stays
        // selected.
        if (list.at(i).id == m_companies.activeId())
            selected = i;
    }
    request.selectedCompany = selected;
    // A user already signed on is offered first. Otherwise the ID saved by the last sign-on is
    // read back from the station settings.
    request.userId = a.UserName().isEmpty() ? a.StationConfig().readText(LastUserKey) : a.UserName();
    request.showSetupLink = false;
    request.setupCommunication = [this] { setupCommunication(); };
    request.resetPassword = [this](const QString& path, const QString& company, const QString& user) {
        resetPassword(path, company, user);
    };

    // At most MaxAttempts (3) refused tries. Cancelling the dialog ends at once with a Result that
    // is not signed on.
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        const auto answer = m_view.execute(request);
        if (!answer)
            return {};
        // "jdoe" is sent and kept as "JDOE".
        const QString user = answer->userId.toUpper();
        if (m_link.HlinkPreAuthenticate(cmfFor(answer->company), user, answer->password, THostLink::RegistryKey,
                                        a.ProductIdent())) {
            if (!verificationOk())
                return Login();
            // The password kept is the one the link reports after pre-authentication, not the text
            // typed.
            return {true, idFor(answer->company), user, m_link.HlinkGetLastPassword()};
        }
        // Refused: the link has said why. Offer the set-up and ask again.
        request.showSetupLink = true;
        request.userId = user;
        // Free text that is not a listed company gives indexOf -1, which qMax turns into 0.
        request.selectedCompany = qMax(0, int(request.companyNames.indexOf(answer->company)));
    }
    return {};
}

bool TLoginLogic::verificationOk()
{
    // Each round checks, asks the link to set a preference, and checks again. Then Ok repeats the
    // round and Cancel (or any other answer) gives up.
    for (;;) {
        if (m_link.HlinkIsAuthPrefExist())
            return true;
        m_link.HlinkMoxAuthPref();
        if (m_link.HlinkIsAuthPrefExist())
            return true;
        if (Prompt::current().ask(Prompt::Kind::Information, VerificationMessage, Prompt::Ok | Prompt::Cancel,
                                  Prompt::Ok)
            != Prompt::Ok)
            return false;
    }
}

void TLoginLogic::UpdatePassword()
{
    if (m_companies.activeId() <= 0) {
        Prompt::current().information(QStringLiteral("Must set active company first."));
        return;
    }
    // Each known result of the host update gets its own message. Any other value gets the
    // "unrecognized" one.
    switch (m_link.HlinkMoxHostUpdatePw(m_companies.activeCmf(), app().ProductIdent(), app().UserName())) {
    case THostLink::UpdatePwDone: Prompt::current().information(QStringLiteral("Password update successful.")); break;
    case THostLink::UpdatePwAborted:
        Prompt::current().information(QStringLiteral("Password update aborted by user."));
        break;
    case THostLink::UpdatePwFailed:
        Prompt::current().information(QStringLiteral("Password update returned a failure."));
        break;
    default: Prompt::current().information(QStringLiteral("Password update returned an unrecognized error.")); break;
    }
}

void TLoginLogic::resetPassword(const QString& path, const QString& companyText, const QString& userId)
{
    // The link is initialised before every reset because the login dialog can call this before any
    // sign-on.
    m_link.HlinkInitialize(app().title(), THostLink::RegistryKey);
    // The active company's CMF is preferred. With no companies it comes from the box text, and
    // cmfFor then returns that text itself.
    QString cmf = m_companies.list().isEmpty() ? QString() : m_companies.activeCmf();
    if (cmf.isEmpty())
        cmf = cmfFor(companyText);
    if (cmf.isEmpty()) {
        Prompt::current().information(QStringLiteral("Must set active company first."));
        return;
    }
    if (userId.isEmpty()) {
        Prompt::current().information(QStringLiteral("Must set user id first."));
        return;
    }
    m_link.HlinkMoxResetPassword(path, cmf, userId, app().ProductIdent(), THostLink::RegistryKey);
}

void TLoginLogic::setupCommunication()
{
    m_link.HlinkConfiguration();
}

} // namespace raz
