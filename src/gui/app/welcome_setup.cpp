#include "gui/app/welcome_setup.h"

#include "app/company.h"
#include "data/dm_data_dictionary.h"
#include "gui/app/desktop_session.h"
#include "gui/app/welcome_dialog.h"
#include "host/host_link.h"
#include "data/query.h"
#include "maintenance/dm_ddv.h"
#include "validation/cdv.h"

namespace raz {

void installWelcome(TDesktopSession& session)
{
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
        // The options frame of the options window takes the last page once
        // that window exists (optionsFrame, optionsEntered, saveOptions).
        TWelcomeDialog wizard(services);
        return wizard.run();
    };
}

} // namespace raz
