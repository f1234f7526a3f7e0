/*
 * Creates and sends inquiry records. new runs a counted start-up, optionally activates a company,
 * and appends an Inquiry row under a new reference with fixed defaults plus any FIELD=VALUE
 * columns given. send transmits one reference through a transmission session and prints the
 * outcome, the non-empty selected fields of the record and the host messages. runInquiry
 * dispatches on the first positional argument, which it removes.
 */
#include "cli/cli_transmission.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "cli/cli_startup.h"
#include "data/database.h"
#include "data/table.h"
#include "host/record_fields.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage = "new --ref R [--cmf C] [--user U] [FIELD=VALUE ...] | send --ref R --cmf C --user U";

// The next inquiry record number over the working and the archive table.
qint64 nextInquiryId()
{
    auto& db = raz::TDatabase::instance();
    const QString schema = db.schema(QStringLiteral("dbCompany"));
    // The new Id is one past the highest Id in either table, so archived inquiries keep their
    // numbers. A missing table is skipped, and empty or missing tables give 1. Example: Inquiry
    // max 40 and inqArc max 57 give 58.
    qint64 high = 0;
    for (const char* table : {"Inquiry", "inqArc"})
        if (db.tableExists(schema, QString::fromLatin1(table)))
            high = qMax(high, db.scalar(QStringLiteral("SELECT coalesce(max(Id), 0) FROM %1.\"%2\"").arg(schema, QLatin1String(table)))
                                  .toLongLong());
    return high + 1;
}

int runNew(Invocation& inv)
{
    using namespace raz::recordfields;
    const QString reference = inv.option(QStringLiteral("ref")).trimmed().toUpper();
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString user = inv.option(QStringLiteral("user")).trimmed().toUpper();
    // Only --ref is required. Without --cmf no company is activated and company() is used as it
    // stands; without --user, UserId is stored empty.
    if (reference.isEmpty()) {
        inv.err << "raz-cli: usage: inquiry " << kUsage << '\n';
        return 2;
    }
    const int errors = raz::cli::startCoreCounting(inv);
    if (errors > 0)
        throw raz::RazError(QStringLiteral("start-up finished with %1 error(s)").arg(errors));
    if (!cmf.isEmpty())
        raz::cli::activateCompany(cmf);
    raz::TCompany& c = raz::company();
    const raz::ZAZAVizavidivav& a = raz::app();
    raz::TTable inquiries(QStringLiteral("dbCompany"), QStringLiteral("Inquiry"));
    inquiries.open();
    // A reference already present in the working Inquiry table throws before any row is appended.
    if (inquiries.locate(QStringLiteral("Reference"), {reference}))
        throw raz::RazError(QStringLiteral("Inquiry %1 already exists").arg(reference));
    inquiries.append();
    set(inquiries, QStringLiteral("Id"), nextInquiryId());
    set(inquiries, QStringLiteral("Reference"), reference);
    set(inquiries, QStringLiteral("StateCode"), a.project().StateCode + QStringLiteral("02"));
    set(inquiries, QStringLiteral("UserId"), user);
    set(inquiries, QStringLiteral("CompanyId"), c.Id());
    set(inquiries, QStringLiteral("CompanyCode"), c.MOXCode());
    set(inquiries, QStringLiteral("TranType"), QStringLiteral("TINQ"));
    set(inquiries, QStringLiteral("Version"), a.ProductIdentTail());
    set(inquiries, QStringLiteral("DMVDate"), raz::Clock::today());
    set(inquiries, QStringLiteral("TransferOption"), QStringLiteral("N"));
    setInquiryStatus(inquiries, QStringLiteral("I"), QStringLiteral("Incomplete"));
    set(inquiries, QStringLiteral("MOX1"), QStringLiteral("N"));
    set(inquiries, QStringLiteral("MOX2"), QStringLiteral("N"));
    // FIELD=VALUE arguments are applied after the defaults, so they can override them; for
    // example, "UserId=ABC" replaces the --user value.
    for (const QString& arg : std::as_const(inv.args)) {
        const int eq = int(arg.indexOf(QLatin1Char('=')));
        const QString name = arg.left(eq).trimmed();
        // indexOf gives -1 when there is no "=" and 0 for "=X", and both are rejected. The
        // appended row is cancelled before throwing, so the failed record is not posted.
        if (eq <= 0 || !inquiries.findField(name)) {
            inquiries.cancel();
            throw raz::RazError(QStringLiteral("inquiry new: \"%1\" is not FIELD=VALUE of an inquiry column").arg(arg));
        }
        // The value is everything after the first "=", so "Note=a=b" sets Note to "a=b";
        // setDisplay takes it as displayed text.
        setDisplay(inquiries, name, arg.mid(eq + 1));
    }
    inquiries.post();
    inv.out << reference << '\n';
    return 0;
}

int runSendInquiry(Invocation& inv)
{
    using namespace raz::recordfields;
    const QString reference = inv.option(QStringLiteral("ref")).trimmed().toUpper();
    if (reference.isEmpty()) {
        inv.err << "raz-cli: usage: inquiry " << kUsage << '\n';
        return 2;
    }
    raz::cli::TransmissionSession session(inv);
    raz::TSendReport report;
    session.run([&](raz::TTransmission& t) { report = t.SendInquiries({reference}); });
    raz::TDataSet& inquiries = session.inquiries();
    // value(0) yields a default-constructed TSendResult when the report holds no result.
    const raz::TSendResult result = report.results.value(0);
    inv.out << reference << '\t' << raz::TSendResult::outcomeName(result.outcome) << '\t' << result.status << '\t'
            << result.statusText << '\n';
    // Fields are listed only when the outcome is not NotFound and the reference can be located,
    // and then only those with a non-empty display value.
    if (result.outcome != raz::TSendResult::Outcome::NotFound && inquiries.locate(QStringLiteral("Reference"), {reference})) {
        for (const char* name : {"Title", "License", "ExpDate", "ModelYear", "MakeBody", "VIN", "OwnLine1", "OwnLine2",
                                 "OwnLine3", "Lien1Line1", "TitleBrand", "Cond1"}) {
            const QString v = display(inquiries, QString::fromLatin1(name));
            if (!v.isEmpty())
                inv.out << "    " << name << '=' << v << '\n';
        }
    }
    for (const QString& m : result.messages)
        inv.out << "    " << m.trimmed() << '\n';
    // The exit code follows result.accepted(): 0 when accepted, 1 otherwise.
    return result.accepted() ? 0 : 1;
}

int runInquiry(Invocation& inv)
{
    const QString verb = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    if (verb == QLatin1String("new"))
        return runNew(inv);
    if (verb == QLatin1String("send"))
        return runSendInquiry(inv);
    inv.err << "raz-cli: usage: inquiry " << kUsage << '\n';
    return 2;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("inquiry"), QString::fromLatin1(kUsage), &runInquiry,
                                                  raz::cli::Needs::Fonts); // documents print after a run

} // namespace
