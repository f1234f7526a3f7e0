/*
 * Answers the host's inquiry transactions as reply text. process() picks a handler from the
 * transaction type and layout; each handler reads request fields, writes named fields into a
 * HostReply and returns its text. Title inquiries and searches read the HostRegistry. Adding a
 * business customer writes to the registry with a number drawn from the HostLedger, and a
 * successful title inquiry is saved in the ledger. Input problems are gathered and returned
 * together as status 1 messages rather than thrown.
 */
#include "inquiry_desk.h"

#include "host_ledger.h"
#include "host_registry.h"

#include "app/raz_error.h"

#include <QRegularExpression>

namespace raz::testhost {

namespace {

// One row of a search reply.
struct Row {
    // A kind of search fills only the fields it has; trim rows, for example, carry just the name
    // and valId.
    QString name, uid, idNumber, address, suite, city, state, zip, valId;
};

// Whole units from cents, truncated: 123456 gives "1234"; zero or negative amounts give an empty
// field rather than "0".
QString money(qint64 cents)
{
    return cents > 0 ? QString::number(cents / 100) : QString();
}

// Three zero-padded three-digit numbers, each clamped to 0-999: 23 rows in all, page of rows 11 to
// 20, gives "023011020".
QString recordCount(int total, int first, int last)
{
    auto three = [](int n) { return QStringLiteral("%1").arg(qBound(0, n, 999), 3, 10, QLatin1Char('0')); };
    return three(total) + three(first) + three(last);
}

} // namespace

InquiryDesk::InquiryDesk(HostLedger& ledger, HostRegistry& registry) : m_ledger(ledger), m_registry(registry) {}

QString InquiryDesk::process(const HostContext& ctx, const HostRequest& request)
{
    // Offline is checked before the transaction type, so every inquiry gets the same status 2
    // answer; layout 3 names its status field Status, the others TransStat.
    if (ctx.offline) {
        HostReply reply(request, request.layout != 2);
        reply.set(request.layout == 3 ? QStringLiteral("Status") : QStringLiteral("TransStat"), QStringLiteral("2"));
        reply.addMessage(QStringLiteral("DATA BASE NOT AVAILABLE - TRY AGAIN LATER"));
        return reply.text();
    }
    // Order of dispatch: TINQ, then the NINQ/EINQ searches, then any layout 1 request as a new
    // business customer; anything else is thrown to the caller instead of answered.
    if (request.transType == QLatin1String("TINQ"))
        return titleInquiry(ctx, request);
    if (request.transType == QLatin1String("NINQ") || request.transType == QLatin1String("EINQ"))
        return search(ctx, request);
    if (request.layout == 1)
        return addBusinessCustomer(ctx, request);
    throw RazError(QStringLiteral("The inquiry desk does not handle \"%1\".").arg(request.transType));
}

QString InquiryDesk::titleInquiry(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, false);
    reply.set(QStringLiteral("DMVDate"), listDate(ctx.today));
    const QString vin = r.upper(QStringLiteral("VINReq"));
    const QString title = r.upper(QStringLiteral("MakeReq"));
    const QString plate = r.upper(QStringLiteral("LicenseReq"));
    // Each failed check adds its own message so all problems come back in one reply; the registry
    // is searched only when there are none.
    QStringList problems;
    // A new registration's preload inquiry carries "E": the dealer's own
    // business with the vehicle it is registering.
    const QString reasonText = r.upper(QStringLiteral("PlateReq"));
    // toInt gives 0 for non-numbers, so "E" would fail the 1-14 range and is let through by name;
    // "05" passes as 5.
    const int reason = reasonText.toInt();
    if ((reason < 1 || reason > 14) && reasonText != QLatin1String("E"))
        problems << QStringLiteral("PERMISSIBLE USE (INQUIRY REASON 01-14) REQUIRED");
    if (vin.isEmpty() && title.isEmpty() && plate.isEmpty())
        problems << QStringLiteral("VIN, TITLE NUMBER OR PLATE REQUIRED");
    if (r.value(QStringLiteral("Reference")).isEmpty())
        problems << QStringLiteral("INQUIRY REFERENCE REQUIRED");
    std::optional<HostRegistry::Vehicle> v;
    // Lookup order is VIN, then title number, then plate; the first hit wins.
    if (problems.isEmpty()) {
        v = m_registry.vehicleByVin(vin);
        if (!v)
            v = m_registry.vehicleByTitle(title);
        if (!v)
            v = m_registry.vehicleByPlate(plate);
        // The message names the highest-order key that was given: only a plate ABC123 gives "NO
        // RECORD FOUND FOR PLATE ABC123".
        if (!v)
            problems << QStringLiteral("NO RECORD FOUND FOR %1")
                            .arg(!vin.isEmpty() ? QStringLiteral("VIN ") + vin
                                 : !title.isEmpty() ? QStringLiteral("TITLE ") + title
                                                    : QStringLiteral("PLATE ") + plate);
    }
    if (!problems.isEmpty()) {
        reply.setStatus(QStringLiteral("1"));
        reply.addMessages(problems);
        return reply.text();
    }
    reply.setStatus(QStringLiteral("0"));
    reply.set(QStringLiteral("Title"), v->titleNumber);
    reply.set(QStringLiteral("TitleDate"), listDate(v->titleDate));
    reply.set(QStringLiteral("License"), v->plate);
    reply.set(QStringLiteral("LicenseDate"), listDate(v->plateIssued));
    reply.set(QStringLiteral("ExpDate"), listDate(v->plateExpires));
    reply.set(QStringLiteral("DealerNum"), v->plateType.isEmpty() ? QString() : m_registry.description(QStringLiteral("PLATETYPE"), v->plateType));
    reply.set(QStringLiteral("Odometer"), v->odometer > 0 ? QString::number(v->odometer) : QString());
    reply.set(QStringLiteral("ModelYear"), v->year > 0 ? QString::number(v->year) : QString());
    reply.set(QStringLiteral("MakeBody"), v->make);
    reply.set(QStringLiteral("VIN"), v->vin);
    reply.set(QStringLiteral("Weight"), v->weight > 0 ? QString::number(v->weight) : QString());
    reply.set(QStringLiteral("Jurisdiction"), m_registry.description(QStringLiteral("BODY"), v->body));
    reply.set(QStringLiteral("Color"), m_registry.description(QStringLiteral("VEHCOLOR"), v->color));
    reply.set(QStringLiteral("RegClassCode"), v->type);
    reply.set(QStringLiteral("OwnType1"), v->ownerType);
    reply.set(QStringLiteral("OwnLine1"), v->ownerName);
    reply.set(QStringLiteral("OwnLine2"), v->ownerAddress);
    reply.set(QStringLiteral("OwnLine3"), v->ownerCity);
    reply.set(QStringLiteral("OwnLine4"), m_registry.description(QStringLiteral("STATECODE"), v->ownerState));
    reply.set(QStringLiteral("OwnLine5"), v->ownerZip);
    reply.set(QStringLiteral("Ownership"), v->owner2Name.isEmpty() ? QStringLiteral("SOLE") : QStringLiteral("JOINT"));
    reply.set(QStringLiteral("OwnLine6"), v->owner2Name);
    // At most three liens are written; the first two get a listDate date and an amount, the third
    // a yyyyMMdd date and no amount.
    for (int i = 0; i < v->liens.size() && i < 3; ++i) {
        const HostRegistry::Lien& l = v->liens.at(i);
        const QString n = QString::number(i + 1);
        if (i < 2)
            reply.set(QStringLiteral("Lien%1Date").arg(n), listDate(l.date));
        else
            reply.set(QStringLiteral("Lien%1Date").arg(n), l.date.toString(QStringLiteral("yyyyMMdd")));
        reply.set(QStringLiteral("Lien%1Line1").arg(n), l.name);
        reply.set(QStringLiteral("Lien%1Line2").arg(n), l.address);
        // Trimmed so missing city or zip leaves no edge spaces; a missing state still leaves a
        // doubled space inside.
        reply.set(QStringLiteral("Lien%1Line3").arg(n), QStringLiteral("%1 %2 %3").arg(l.city, l.state, l.zip).trimmed());
        if (i < 2)
            reply.set(QStringLiteral("Lien%1Amt").arg(n), money(l.amountCents));
    }
    // Counts the liens beyond the three shown: five liens give "2", three or fewer leave it empty.
    reply.set(QStringLiteral("LienAdditional"), v->liens.size() > 3 ? QString::number(v->liens.size() - 3) : QString());
    reply.set(QStringLiteral("TitleBrand"), v->brands.join(QLatin1Char(' ')));
    reply.set(QStringLiteral("TitleDamage"), v->damage);
    reply.set(QStringLiteral("LsrLastName"), v->lessor);
    // Only the first ten conditions are written, as Cond1 to Cond10.
    for (int i = 0; i < v->conditions.size() && i < 10; ++i)
        reply.set(QStringLiteral("Cond%1").arg(i + 1), v->conditions.at(i));
    // Only a successful reply reaches this point and is saved, keyed by CMF and the upper-cased
    // reference.
    const QString text = reply.text();
    m_ledger.saveInquiry(ctx.cmf, r.upper(QStringLiteral("Reference")), text);
    return text;
}

// Runs one of four searches, collects every match as a Row, then returns one page of at most
// SearchPage rows from the requested start.
QString InquiryDesk::search(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, true);
    const QString type = r.upper(QStringLiteral("ReasonCode"));
    const QString zip = r.value(QStringLiteral("LicenseReq"));
    // Start row is 1-based from PlateReq; zero, negative or non-numeric values give 1, and
    // pagingStuck always restarts at the first page.
    int start = ctx.pagingStuck ? 1 : qMax(1, r.value(QStringLiteral("PlateReq")).toInt());
    QList<Row> rows;
    bool trims = false;
    // Its result is returned straight from search, so a refused search carries status 1 and the
    // message but no RecordCount or rows.
    const auto refuse = [&](const QString& text) {
        reply.set(QStringLiteral("Status"), QStringLiteral("1"));
        reply.addMessage(text);
        return reply.text();
    };
    // The two fields are joined with no separator before trimming, so text split across them reads
    // as one value.
    const auto joined = [&](const char* first, const char* second) {
        return (r.upper(QString::fromLatin1(first)) + r.upper(QString::fromLatin1(second))).trimmed();
    };

    // EINQ is tested first, so an address search ignores ReasonCode. For NINQ, an empty code with
    // a VIN means trims, B, E or N means lienholders, and any other code means customers.
    if (r.transType == QLatin1String("EINQ")) {
        const QString address = joined("NameReq", "MakeReq");
        if (address.isEmpty() || zip.isEmpty())
            return refuse(QStringLiteral("ADDRESS AND ZIP CODE REQUIRED"));
        for (const auto& a : m_registry.findAddresses(address, r.upper(QStringLiteral("Request")),
                                                      r.upper(QStringLiteral("ReqCode")), zip))
            rows << Row{a.address, {}, {}, a.address, a.suite, a.city, a.state, a.zip, {}};
    } else if (type.isEmpty() && !r.value(QStringLiteral("VINReq")).isEmpty()) {
        trims = true;
        start = 1; // PlateReq holds the model year here
        const QString vin = r.upper(QStringLiteral("VINReq"));
        for (const auto& t : m_registry.trims(vin))
            rows << Row{t.description, {}, {}, {}, {}, {}, {}, {}, t.valId};
        // Only the trim search refuses an empty result; the others answer status 0 with a count of
        // zero.
        if (rows.isEmpty())
            return refuse(QStringLiteral("NO TRIM LEVELS ON FILE FOR VIN %1").arg(vin));
    } else if (type == QLatin1String("B") || type == QLatin1String("E") || type == QLatin1String("N")) {
        const QString elt = r.upper(QStringLiteral("MakeReq"));
        const QString fein = r.value(QStringLiteral("DealerReq"));
        const QString name = r.upper(QStringLiteral("NameReq"));
        if (elt.isEmpty() && name.isEmpty() && fein.isEmpty())
            return refuse(QStringLiteral("ELT LIEN ID, LIEN NAME OR FEIN REQUIRED"));
        for (const auto& l : m_registry.findLienholders(elt, name, fein, r.upper(QStringLiteral("VINReq")),
                                                        r.upper(QStringLiteral("TitleReq")), zip, type))
            rows << Row{l.name, l.uid, l.eltId, l.address, l.suite, l.city, l.state, l.zip, {}};
    } else {
        const QString id = r.value(QStringLiteral("DealerReq"));
        const QString name = joined("NameReq", "MakeReq");
        if (zip.isEmpty() || (id.isEmpty() && name.isEmpty()))
            return refuse(QStringLiteral("CUSTOMER ID OR NAME, AND ZIP CODE REQUIRED"));
        // Only the first character of ReasonCode is passed as the customer kind.
        for (const auto& c : m_registry.findCustomers(id, zip, type.left(1), name)) {
            // Individuals (type I) with a first name show as "LAST FIRST"; other customers show by
            // name alone.
            const QString shown = c.type == QLatin1String("I") && !c.firstName.isEmpty()
                ? QStringLiteral("%1 %2").arg(c.name, c.firstName)
                : c.name;
            rows << Row{shown, c.uid, c.idNumber, c.address, c.suite, c.city, c.state, c.zip, {}};
        }
    }

    reply.set(QStringLiteral("Status"), QStringLiteral("0"));
    const int total = int(rows.size());
    // mid gives an empty list past the last row. With 23 rows, start 21 covers rows 21-23
    // ("023021023"), and start 30 reports first 1, last 0 ("023001000").
    const QList<Row> page = rows.mid(start - 1, SearchPage);
    const int first = page.isEmpty() ? 1 : start;
    const int last = page.isEmpty() ? 0 : start + int(page.size()) - 1;
    reply.set(QStringLiteral("RecordCount"), recordCount(total, first, last));
    // Trim replies also carry the number of rows on this page.
    if (trims)
        reply.set(QStringLiteral("NumOwners1"), QString::number(page.size()));
    for (int i = 0; i < page.size(); ++i) {
        const Row& row = page.at(i);
        const QString n = QString::number(i + 1);
        reply.set(QStringLiteral("LastName") + n, row.name);
        reply.set(QStringLiteral("CustNumber") + n, row.uid);
        reply.set(QStringLiteral("CustID") + n, row.idNumber);
        reply.set(QStringLiteral("Address") + n, row.address);
        reply.set(QStringLiteral("Suite") + n, row.suite);
        reply.set(QStringLiteral("CityName") + n, row.city);
        // State and zip share one field, left empty for rows without a state such as trims.
        reply.set(QStringLiteral("Zipcode") + n, row.state.isEmpty() ? QString() : QStringLiteral("%1 %2").arg(row.state, row.zip));
        reply.set(QStringLiteral("ValID") + n, row.valId);
    }
    return reply.text();
}

QString InquiryDesk::addBusinessCustomer(const HostContext& ctx, const HostRequest& r)
{
    Q_UNUSED(ctx)
    HostReply reply(r, true);
    // All field checks report together; the duplicate check runs only when they pass.
    QStringList problems;
    const QString name = r.upper(QStringLiteral("CompanyName"));
    QString fein = r.value(QStringLiteral("CompanyID"));
    // Dashes are removed before the nine-digit check, so "12-3456789" passes and is stored as
    // "123456789".
    fein.remove(QLatin1Char('-'));
    static const QRegularExpression nineDigits(QStringLiteral("^\\d{9}$"));
    if (name.isEmpty())
        problems << QStringLiteral("COMPANY NAME REQUIRED");
    if (!nineDigits.match(fein).hasMatch())
        problems << QStringLiteral("COMPANY ID MUST BE A 9-DIGIT FEIN");
    if (r.value(QStringLiteral("LegalAddress1")).isEmpty())
        problems << QStringLiteral("LEGAL ADDRESS REQUIRED");
    if (r.value(QStringLiteral("LegalCity")).isEmpty())
        problems << QStringLiteral("LEGAL CITY REQUIRED");
    // State must be exactly two characters and zip at least five; nothing else about them is
    // checked.
    if (r.value(QStringLiteral("LegalState")).size() != 2)
        problems << QStringLiteral("LEGAL STATE REQUIRED");
    const QString zip = r.value(QStringLiteral("LegalZIP"));
    if (zip.size() < 5)
        problems << QStringLiteral("LEGAL ZIP CODE REQUIRED");
    if (problems.isEmpty()) {
        // Another kind C customer with the same FEIN and zip is a duplicate; the reply names the
        // first match's number, and nothing is stored.
        const auto existing = m_registry.findCustomers(fein, zip, QStringLiteral("C"), QString());
        if (!existing.isEmpty())
            problems << QStringLiteral("CUSTOMER ALREADY ON FILE - CUSTOMER NUMBER %1").arg(existing.first().uid);
    }
    if (!problems.isEmpty()) {
        reply.setStatus(QStringLiteral("1"));
        reply.addMessages(problems);
        return reply.text();
    }
    HostRegistry::Customer c;
    // Customer number is the ledger's next "customer" value plus 7000000: a value of 42 gives
    // "7000042".
    c.uid = QString::number(7000000 + m_ledger.next(QStringLiteral("customer")));
    c.type = QStringLiteral("C");
    c.name = name;
    c.idNumber = fein;
    c.address = r.upper(QStringLiteral("LegalAddress1"));
    c.suite = r.upper(QStringLiteral("LegalAddress2"));
    c.city = r.upper(QStringLiteral("LegalCity"));
    c.state = r.upper(QStringLiteral("LegalState"));
    c.zip = zip;
    c.county = r.value(QStringLiteral("LegalCounty"));
    c.email = r.value(QStringLiteral("EmailAddress"));
    c.phone = r.value(QStringLiteral("DayPhone"));
    // Only "Y" in either case sets rental or lease; anything else, empty included, leaves it
    // false.
    c.rental = r.upper(QStringLiteral("IsRental")) == QLatin1String("Y");
    c.lease = r.upper(QStringLiteral("IsLease")) == QLatin1String("Y");
    m_registry.putCustomer(c);
    reply.setStatus(QStringLiteral("0"));
    // The new customer number is returned in the RegCertFee field as well as in the message.
    reply.set(QStringLiteral("RegCertFee"), c.uid);
    reply.addMessage(QStringLiteral("BUSINESS CUSTOMER %1 ADDED").arg(c.uid));
    return reply.text();
}

} // namespace raz::testhost
