#include "gui/app/welcome_setup.h"

#include "app/company.h"
#include "data/dm_data_dictionary.h"
#include "gui/app/desktop_session.h"
#include "gui/app/welcome_dialog.h"
#include "host/host_link.h"

namespace raz {

void installWelcome(TDesktopSession& session)
{
    TDesktopSession* s = &session;
    session.login().steps().welcome = [s] {
        TWelcomeDialog::Services services;
        for (QChar letter : QString::fromLatin1(TCompany::TypeLetters))
            services.companyTypes << QString(letter) + QLatin1Char('=') + letter;
        services.validate = [](const QMap<QString, QString>& v) {
            QStringList errors;
            const QString name = v.value(QStringLiteral("Name1"));
            if (name.size() < 2)
                errors << QStringLiteral("Name: 2 to 30 characters.");
            if (v.value(QStringLiteral("MOXCode")).isEmpty())
                errors << QStringLiteral("MOX #: required.");
            if (v.value(QStringLiteral("DMVCode")).isEmpty())
                errors << QStringLiteral("State #: required.");
            return errors;
        };
        services.post = [](const QMap<QString, QString>& v) {
            const int id = TCompany::Add(v.value(QStringLiteral("Name1")), v.value(QStringLiteral("MOXCode")),
                                         v.value(QStringLiteral("DMVCode")), v.value(QStringLiteral("CompType")));
            if (auto* dictionary = TdmDataDictionary::current())
                dictionary->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
            return id > 0;
        };
        services.communicationsSetup = [s] { s->link().HlinkConfiguration(); };
        TWelcomeDialog wizard(services);
        return wizard.run();
    };
}

} // namespace raz
