/*
 * Implements the "company" command with two verbs. add needs a counted start-up with no errors,
 * creates the company and builds its tables at once. list opens the app, binds dbData to the app's
 * data path and prints every company. runCompany takes the verb off the argument list, so each
 * helper sees only what follows it.
 */
#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "cli/cli_app.h"
#include "cli/cli_startup.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"

namespace {

int add(raz::cli::Invocation& inv)
{
    const QString name = inv.option(QStringLiteral("name"));
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString dealer = inv.option(QStringLiteral("dealer"));
    const QString type = inv.option(QStringLiteral("type"));
    // Name, CMF and dealer are required, and any positional argument left after "add" is a usage
    // error; --type may stay empty.
    if (name.isEmpty() || cmf.isEmpty() || dealer.isEmpty() || !inv.args.isEmpty()) {
        inv.err << "raz-cli: usage: company add --name N --cmf C --dealer D [--type T]\n";
        return 2;
    }
    // Any start-up error stops add with exit code 1 before TCompany::Add runs.
    const int errors = raz::cli::startCoreCounting(inv);
    if (errors > 0) {
        inv.err << "raz-cli: start-up finished with " << errors << " error(s); no company added\n";
        return 1;
    }
    const int id = raz::TCompany::Add(name, cmf, dealer, type);
    // The new company's own tables are made now rather than at the next start.
    raz::TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), raz::TdmDataDictionary::companyFolder(id));
    inv.out << id << '\n';
    return 0;
}

int list(raz::cli::Invocation& inv)
{
    const raz::ZAZAVizavidivav& app = raz::cli::openApp(inv);
    // list skips the counted start-up that add runs, and binds dbData to the app's data path
    // before TCompany reads the list.
    raz::TDatabase::instance().bind(QStringLiteral("dbData"), app.DataPath());
    raz::TCompany companies;
    for (const auto& [name, id] : companies.List())
        inv.out << id << '\t' << name << '\t' << companies.CMFById(id) << '\n';
    return 0;
}

// company add --name N --cmf C --dealer D [--type T]: prints the new Id.
// company list: one line per company: Id, name, CMF code (tab-separated).
int runCompany(raz::cli::Invocation& inv)
{
    const QString verb = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    if (verb == QLatin1String("add"))
        return add(inv);
    // "list" followed by any further argument falls through to the usage message and exit code 2.
    if (verb == QLatin1String("list") && inv.args.isEmpty())
        return list(inv);
    inv.err << "raz-cli: usage: company add --name N --cmf C --dealer D [--type T] | company list\n";
    return 2;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("company"),
                                                  QStringLiteral("add --name N --cmf C --dealer D [--type T] | list [--data-root DIR]"),
                                                  &runCompany);

} // namespace
