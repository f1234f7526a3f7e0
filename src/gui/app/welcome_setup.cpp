/*
 * Installs the sign-on's welcome step as a closure. Each time it runs, it fills the wizard's
 * services from the session's company engine and rows, the session's host link and a new options
 * frame. It then runs the wizard and returns run()'s result.
 */
#include "gui/app/welcome_setup.h"

#include "app/company.h"
#include "data/dm_data_dictionary.h"
#include "gui/app/desktop_session.h"
#include "gui/app/welcome_dialog.h"
#include "gui/maintenance/fra_options.h"
#include "host/host_link.h"
#include "data/query.h"
#include "maintenance/dm_ddv.h"
#include "validation/cdv.h"

#include <QPointer>
#include <memory>

namespace raz {

void installWelcome(TDesktopSession& session)
{
    // The closures keep a pointer to the session, so the session must outlive the installed step.
    TDesktopSession* s = &session;
    session.login().steps().welcome = [s] {
        TWelcomeDialog::Services services;
        services.companyEngine = &s->ddv().ExCompany();
        services.companyRows = &s->ddv().qryCompany();
        services.companyAdded = [](int id) {
            // The new company's folder gets its tables before anyone signs on to it.
            if (auto* dictionary = TdmDataDictionary::current(); dictionary && id > 0)
                dictionary->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
        };
        services.communicationsSetup = [s] { s->link().HlinkConfiguration(); };
        // The last page is the options frame (General, Printer, Station).
        auto frame = std::make_shared<QPointer<TfraOptions>>();
        services.optionsFrame = [frame] {
            auto* f = new TfraOptions(company().Id());
            f->setWizardMode();
            *frame = f;
            return static_cast<QWidget*>(f);
        };
        services.optionsEntered = [](QWidget* f, const QString& name, const QString& cmf) {
            if (auto* options = qobject_cast<TfraOptions*>(f))
                options->addCompanyIfNone(name, cmf);
        };
        services.saveOptions = [frame] {
            if (*frame)
                (*frame)->save();
        };
        TWelcomeDialog wizard(services);
        return wizard.run();
    };
}

} // namespace raz
