/*
 * Implements regt new, show and validate against one registration record of a company, run through
 * a standalone TdmProcess as the registration window would run it. runRegt checks the verb and
 * turns any RazError into exit code 1. run parses the options, starts the core, picks the company,
 * opens the registration table and locates the control number before it branches. new appends and
 * keys a record and then validates it, show prints the record's non-empty fields, and validate
 * reruns the rules on the existing record. printStatus reports the MOXL1 field and the rule
 * errors.
 */
#include "cli/cli_app.h"
#include "cli/cli_startup.h"

#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/field.h"
#include "transactions/dm_process.h"
#include "transactions/standalone_process.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_table.h"

namespace {

using raz::TdmProcess;

int usage(raz::cli::Invocation& inv)
{
    inv.err << "usage: raz-cli regt new --control C [--type CODE] [--company ID] [FIELD=VALUE ...]\n"
               "       raz-cli regt show --control C [--company ID]\n"
               "       raz-cli regt validate --control C [--company ID]\n";
    return 2;
}

// The status text and the failing fields' messages, one per line.
void printStatus(raz::cli::Invocation& inv, TdmProcess& p)
{
    inv.out << p.tblRegT().fieldByName(QStringLiteral("MOXL1"))->asString() << '\n';
    for (const QString& message : p.ddvRegT().errors())
        inv.out << message << '\n';
}

int run(raz::cli::Invocation& inv, const QString& verb)
{
    const QString control = inv.option(QStringLiteral("control")).toUpper();
    const QString type = inv.option(QStringLiteral("type")).toUpper();
    const QString companyId = inv.option(QStringLiteral("company"));
    // Only new accepts --type and FIELD=VALUE arguments; show or validate with either one is a
    // usage error.
    if (control.isEmpty() || (verb != QLatin1String("new") && (!inv.args.isEmpty() || !type.isEmpty())))
        return usage(inv);
    QList<QPair<QString, QString>> values;
    for (const QString& arg : std::as_const(inv.args)) {
        // An argument with no '=' (eq -1) or starting with '=' (eq 0) ends in usage. The value
        // keeps any later '=' characters.
        const int eq = int(arg.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            return usage(inv);
        values.append({arg.left(eq), arg.mid(eq + 1)});
    }

    const int errors = raz::cli::startCoreCounting(inv);
    if (errors > 0) {
        inv.err << "raz-cli: start-up finished with " << errors << " error(s)\n";
        return 1;
    }
    // The given company, else the active one, else the first there is.
    if (!companyId.isEmpty())
        raz::company().Load(companyId.toInt());
    else if (raz::company().Id() == 0 && raz::company().Count() > 0)
        raz::company().Load(raz::company().List().first().second);
    raz::TStandaloneProcess module;
    TdmProcess& p = module.process();
    raz::TCDVTable& regt = p.tblRegT();
    regt.open();
    // The record is located before the branch so that new can refuse an existing number and show
    // or validate can refuse a missing one.
    const bool exists = p.LocateRegt(control);

    if (verb == QLatin1String("new")) {
        if (exists) {
            inv.err << "raz-cli: control number " << control << " already exists\n";
            return 1;
        }
        regt.append();
        // The steps run in this order: the record is appended and initialised, marked as the open
        // one, and its rules started before any value is keyed. Validation comes last.
        p.NewRegtRecord(control);
        // The record is the one the registration window has open.
        p.setOpenRegtControl(control);
        p.StartRegtRules();
        if (!type.isEmpty()) {
            // The type is keyed as PlateTagCode, and MOXL5 gets the type's description, looked up
            // in the TRANSTYPES combo list.
            p.KeyRegtValue(QStringLiteral("PlateTagCode"), type);
            regt.fieldByName(QStringLiteral("MOXL5"))
                ->setAsString(module.comboList().description(QStringLiteral("TRANSTYPES"), type));
        }
        // The command-line values are keyed in their given order, after the type.
        for (const auto& [field, value] : values)
            p.KeyRegtValue(field, value);
        p.ValidateRegt();
        printStatus(inv, p);
        // The exit code is 0 even when validation found errors; those errors are only printed.
        return 0;
    }
    if (!exists) {
        inv.err << "raz-cli: no registration with control number " << control << '\n';
        return 1;
    }
    if (verb == QLatin1String("show")) {
        // Fields with empty text are skipped, so only filled fields appear in the output.
        for (int i = 0; i < regt.fieldCount(); ++i) {
            raz::TField* f = regt.field(i);
            const QString text = f->text();
            if (!text.isEmpty())
                inv.out << f->fieldName() << '=' << text << '\n';
        }
        inv.out << "Status: " << regt.fieldByName(QStringLiteral("MOXL1"))->asString() << '\n';
        return 0;
    }
    p.setOpenRegtControl(control);
    p.StartRegtRules();
    p.ValidateRegt();
    printStatus(inv, p);
    return 0;
}

// regt new | show | validate: a registration of the active company keyed,
// shown or revalidated as the registration window would.
int runRegt(raz::cli::Invocation& inv)
{
    const QString verb = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    if (verb != QLatin1String("new") && verb != QLatin1String("show") && verb != QLatin1String("validate"))
        return usage(inv);
    try {
        return run(inv, verb);
    } catch (const raz::RazError& e) {
        inv.err << "raz-cli: " << e.text() << '\n';
        return 1;
    }
}

const bool registered = raz::cli::registerCommand(
    QStringLiteral("regt"), QStringLiteral("new|show|validate --control C [--type CODE] [FIELD=VALUE ...]"), &runRegt);

} // namespace
