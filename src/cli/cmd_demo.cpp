#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "cli/cli_app.h"
#include "cli/cli_startup.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/seed_loader.h"
#include "host/host_link_settings.h"

#include <QFileInfo>

namespace {

const QString DemoName = QStringLiteral("Demo Motors");
const QString DemoCmf = QStringLiteral("DEMO01");

// raz-cli demo --port P --certificate FILE [--data-root DIR]
// Prepares a data root for the demo test host: the company "Demo Motors"
// (CMF DEMO01) unless it is there, demo lienholders, owners and insurers in
// empty tables, the host link at 127.0.0.1:P trusting the
// host's certificate, and the first-run wizard marked as seen.
int runDemo(raz::cli::Invocation& inv)
{
    bool ok = false;
    const int port = inv.option(QStringLiteral("port")).toInt(&ok);
    const QFileInfo cert(inv.option(QStringLiteral("certificate")));
    if (!ok || port < 1 || port > 65535 || !cert.isFile()) {
        inv.err << "raz-cli: usage: demo --port P --certificate FILE [--data-root DIR]\n";
        return 2;
    }
    if (const int errors = raz::cli::startCoreCounting(inv); errors > 0) {
        inv.err << "raz-cli: start-up finished with " << errors << " error(s)\n";
        return 1;
    }
    raz::TCompany& companies = raz::company();
    if (companies.IdByName(DemoName) == 0) {
        const int id = raz::TCompany::Add(DemoName, DemoCmf, QStringLiteral("D100"), QStringLiteral("C"));
        raz::TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), raz::TdmDataDictionary::companyFolder(id));
        companies.Load(id);
    }
    // Lienholders, owners and insurers to pick from, once, into empty tables.
    raz::TDatabase& db = raz::TDatabase::instance();
    const QString data = db.schema(QStringLiteral("dbData"));
    for (const char* table : {"Lien", "Owner", "InsCo"}) {
        const QString name = QString::fromLatin1(table);
        if (db.scalar(QStringLiteral("select count(*) from %1.\"%2\"").arg(data, name)).toInt() == 0)
            raz::TSeedLoader::load(raz::app().shippedFile(QStringLiteral("demo/") + name + QStringLiteral(".csv")), data, name);
    }
    raz::HostLinkSettings s = raz::HostLinkSettings::load();
    s.address = QStringLiteral("127.0.0.1");
    s.port = port;
    s.certificatePath = cert.absoluteFilePath();
    s.save();
    raz::app().setWelcomeVersion(raz::app().ProductIdent());
    inv.out << "demo company " << companies.IdByName(DemoName) << ", host 127.0.0.1:" << port << '\n';
    return 0;
}

const bool registered = raz::cli::registerCommand(
    QStringLiteral("demo"), QStringLiteral("--port P --certificate FILE [--data-root DIR]"), &runDemo);

} // namespace
