/*
 * Answers the registration host's transactions. process picks a handler by transaction type, and
 * each handler checks the request against the registry, the ledger and the fee schedule, then
 * returns the reply text. Refusals carry status "1" and their messages, successes carry "0",
 * offline contexts get "2", and the recovery list also uses "3" and "4". registration is the main
 * path. check collects every problem, and quote prices the request only once check has passed.
 * Then a plate is chosen, the reply is filled in, a final send updates the registry, and the
 * request merged with the reply is saved in the ledger.
 */
#include "registration_desk.h"

#include "host_ledger.h"
#include "host_registry.h"

#include "app/raz_error.h"

#include "vin/vin_check.h"

#include <QRegularExpression>
#include <utility>

namespace raz::testhost {

namespace {

// The fifteen plate tag codes check accepts. Any other code is refused before the rest of the
// checks run.
const QStringList& kinds()
{
    static const QStringList k = {QStringLiteral("N"),  QStringLiteral("T"),  QStringLiteral("W"),
                                  QStringLiteral("WR"), QStringLiteral("TR"), QStringLiteral("S"),
                                  QStringLiteral("SR"), QStringLiteral("L"),  QStringLiteral("LR"),
                                  QStringLiteral("LS"), QStringLiteral("LP"), QStringLiteral("LO"),
                                  QStringLiteral("D"),  QStringLiteral("MC"), QStringLiteral("MU")};
    return k;
}

// Exact, case-sensitive match. Callers pass values from r.upper, which are upper-case.
bool among(const QString& kind, std::initializer_list<const char*> set)
{
    for (const char* s : set)
        if (kind == QLatin1String(s))
            return true;
    return false;
}

// Title kinds get a title number on a final send, and must pass the VIN, body style and trim
// checks.
bool isTitleKind(const QString& k)
{
    return among(k, {"N", "T", "W", "WR", "TR", "L", "LR", "LS", "LP", "LO"});
}
// Registration kinds get plate issue and expiry dates in the reply and plate fields in the
// registry. Outside renewals, they also get a vehicle type check.
bool isRegistrationKind(const QString& k)
{
    return among(k, {"N", "T", "W", "WR", "TR", "S", "SR", "D"});
}
// Sale kinds need a purchase date that is not in the future.
bool isSaleKind(const QString& k)
{
    return among(k, {"N", "T", "W", "WR", "TR"});
}
// MC adds a business customer and MU amends one; neither registers a vehicle.
bool isCustomerKind(const QString& k)
{
    return among(k, {"MC", "MU"});
}
// The transaction code a plate kind is sent with (PRLM may stand for any but MC, MU).
QString transTypeFor(const QString& k)
{
    // S and SR must be sent as RENC. Every other code apart from MC and MU, such as L, must be
    // sent as REGT.
    if (isCustomerKind(k))
        return QStringLiteral("MAIN");
    if (among(k, {"S", "SR"}))
        return QStringLiteral("RENC");
    return QStringLiteral("REGT");
}

// Keeps only the digits, so "12345-6789" becomes nine digits and passes the 5-or-9 rule.
QString zipDigits(const QString& zip)
{
    QString d;
    for (const QChar c : zip)
        if (c.isDigit())
            d += c;
    return d;
}

// Pads with leading zeros without cutting a longer number: padded(42, 9) gives "000000042".
QString padded(qint64 n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// The mailing-address items of a Section9 text ("SMName=...|SMCity=...").
QStringList mailingItems(const QString& section9)
{
    // "SMName=A| X=1 |SMCity=B" yields "SMName=A" and "SMCity=B". The prefix test ignores case,
    // and items without '=' are dropped.
    QStringList out;
    for (const QString& item : section9.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (item.trimmed().startsWith(QLatin1String("SM"), Qt::CaseInsensitive) && item.contains(QLatin1Char('=')))
            out << item.trimmed();
    return out;
}

// Joins the upper-cased name parts that are present. A second owner is added only when
// Own2LastName is set, joined with OR when OwnConnect is "O" and with AND otherwise. Example:
// first "A", last "B", second last "C" and OwnConnect "O" give "A B OR C".
QString combinedName(const HostRequest& r)
{
    auto person = [&](const char* first, const char* middle, const char* last) {
        QStringList parts;
        for (const char* n : {first, middle, last}) {
            const QString v = r.upper(QString::fromLatin1(n));
            if (!v.isEmpty())
                parts << v;
        }
        return parts.join(QLatin1Char(' '));
    };
    QString name = person("Own1FirstName", "Own1MiddleName", "Own1LastName");
    const QString second = r.upper(QStringLiteral("Own2LastName")).isEmpty()
        ? QString()
        : person("Own2FirstName", "Own2MiddleName", "Own2LastName");
    if (!second.isEmpty())
        name += (r.upper(QStringLiteral("OwnConnect")) == QLatin1String("O") ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + second;
    return name;
}

// Numbers the lines from 01 as "FeeLine01=text;amount" and ends with FeeTotal, all joined by '|'.
QString feeLines(const FeeQuote& q)
{
    QStringList items;
    int n = 0;
    for (const FeeLine& l : q.lines)
        items << QStringLiteral("FeeLine%1=%2;%3").arg(++n, 2, 10, QLatin1Char('0')).arg(l.text, moneyText(l.cents));
    items << QStringLiteral("FeeTotal=%1").arg(moneyText(q.total()));
    return items.join(QLatin1Char('|'));
}

void putFees(HostReply& reply, const FeeQuote& q)
{
    // Fee fields of zero or less are sent blank rather than as a zero amount.
    for (int f = 1; f <= 6; ++f)
        reply.set(QStringLiteral("Fee%1").arg(f), q.field(f) > 0 ? moneyText(q.field(f)) : QString());
    reply.set(QStringLiteral("EFTAmount"), moneyText(q.total()));
}

// The next weekday after the day: when the state debits the dealer's account.
QDate debitDay(const QDate& today)
{
    // dayOfWeek 6 and 7 are Saturday and Sunday, so a Friday or a Saturday gives the following
    // Monday. Only weekends are skipped.
    QDate d = today.addDays(1);
    while (d.dayOfWeek() > 5)
        d = d.addDays(1);
    return d;
}

// Fields already set on the reply, such as DMVDate, stay in the refusal.
QString refusal(HostReply& reply, const QStringList& problems)
{
    reply.setStatus(QStringLiteral("1"));
    reply.addMessages(problems);
    return reply.text();
}

} // namespace

RegistrationDesk::RegistrationDesk(HostLedger& ledger, HostRegistry& registry, Schedule schedule)
    : m_ledger(ledger), m_registry(registry), m_schedule(std::move(schedule))
{
}

QString RegistrationDesk::process(const HostContext& ctx, const HostRequest& request)
{
    const QString& t = request.transType;
    // The offline answer goes back before any handler runs, so nothing in the ledger or the
    // registry changes.
    if (ctx.offline) {
        HostReply reply(request, request.layout != 0 || t == QLatin1String("FINQ") || t == QLatin1String("RCVR"));
        reply.setStatus(QStringLiteral("2"));
        reply.addMessage(QStringLiteral("DATA BASE NOT AVAILABLE - TRY AGAIN LATER"));
        return reply.text();
    }
    using Handler = QString (RegistrationDesk::*)(const HostContext&, const HostRequest&);
    // Matching is exact and case-sensitive. Four types share registration. An unknown type throws
    // RazError instead of producing a refusal reply.
    static const std::pair<const char*, Handler> handlers[] = {
        {"REGT", &RegistrationDesk::registration}, {"PRLM", &RegistrationDesk::registration},
        {"MAIN", &RegistrationDesk::registration}, {"RENC", &RegistrationDesk::registration},
        {"BACR", &RegistrationDesk::backOut},      {"BACK", &RegistrationDesk::backOut},
        {"PNDR", &RegistrationDesk::notPrinted},   {"DOCU", &RegistrationDesk::documents},
        {"FINQ", &RegistrationDesk::feeInquiry},   {"RCVR", &RegistrationDesk::recover},
        {"RLST", &RegistrationDesk::recoveryList}, {"INVA", &RegistrationDesk::inventoryAction}};
    for (const auto& [type, handler] : handlers)
        if (t == QLatin1String(type))
            return (this->*handler)(ctx, request);
    throw RazError(QStringLiteral("The registration desk does not handle \"%1\".").arg(t));
}

FeeQuote RegistrationDesk::quote(const HostContext& ctx, const HostRequest& r) const
{
    // The vehicle is looked up by VIN, then by reserved plate, then by plate. Values from the
    // request win, and the registry only fills gaps in type, year, price and county.
    std::optional<HostRegistry::Vehicle> vehicle = m_registry.vehicleByVin(r.upper(QStringLiteral("VehVIN")));
    if (!vehicle)
        vehicle = m_registry.vehicleByPlate(r.upper(QStringLiteral("PlateReserved")));
    if (!vehicle)
        vehicle = m_registry.vehicleByPlate(r.upper(QStringLiteral("Plate")));
    FeeInput in;
    in.kind = r.upper(QStringLiteral("PlateTagCode"));
    in.vehicleType = r.upper(QStringLiteral("VehType"));
    if (in.vehicleType.isEmpty() && vehicle)
        in.vehicleType = vehicle->type;
    in.modelYear = r.value(QStringLiteral("VehYear")).toInt();
    if (in.modelYear == 0 && vehicle)
        in.modelYear = vehicle->year;
    qint64 msrp = 0, cost = 0;
    parseMoney(r.value(QStringLiteral("RepDecal")), &msrp);
    parseMoney(r.value(QStringLiteral("Cost")), &cost);
    // RepDecal wins when positive, then Cost, then the registry's MSRP, and otherwise 0. With
    // RepDecal empty and Cost set, the cost is priced.
    in.priceCents = msrp > 0 ? msrp : cost > 0 ? cost : vehicle ? vehicle->msrpCents : 0;
    in.county = r.value(QStringLiteral("OwnCounty"));
    // County falls back from OwnCounty to SafetyInspCode, and then to the registry.
    if (in.county.isEmpty())
        in.county = r.value(QStringLiteral("SafetyInspCode"));
    if (in.county.isEmpty() && vehicle)
        in.county = vehicle->ownerCounty;
    in.plateType = r.upper(QStringLiteral("PrevVehGrossWeight"));
    in.today = ctx.today;
    return m_schedule().quote(in);
}

QStringList RegistrationDesk::check(const HostContext& ctx, const HostRequest& r, bool* needsTrim)
{
    // Problems accumulate so that one refusal lists them all. The only early return is for an
    // unknown plate kind, since the later rules depend on the kind. needsTrim is true only when
    // the trim problem is added.
    QStringList p;
    *needsTrim = false;
    const QString kind = r.upper(QStringLiteral("PlateTagCode"));
    const QString control = r.upper(QStringLiteral("Control"));
    if (r.upper(QStringLiteral("CompanyCode")) != ctx.cmf)
        p << QStringLiteral("COMPANY CODE %1 IS NOT THE SIGNED-ON COMPANY").arg(r.upper(QStringLiteral("CompanyCode")));
    if (control.isEmpty())
        p << QStringLiteral("CONTROL NUMBER REQUIRED");
    if (!kinds().contains(kind)) {
        p << QStringLiteral("PLATE TAG CODE %1 IS NOT VALID").arg(kind.isEmpty() ? QStringLiteral("(NONE)") : kind);
        return p;
    }
    // PRLM may be sent for any kind except MC and MU. Any other type must equal
    // transTypeFor(kind), so kind S sent as REGT is refused.
    if (r.transType != QLatin1String("PRLM") && transTypeFor(kind) != r.transType)
        p << QStringLiteral("TRANSACTION TYPE %1 IS NOT VALID FOR PLATE TAG CODE %2").arg(r.transType, kind);
    if (r.transType == QLatin1String("PRLM") && isCustomerKind(kind))
        p << QStringLiteral("NO PRELIMINARY SEND FOR PLATE TAG CODE %1").arg(kind);
    // Only an accepted control blocks a resend. Preliminary and backed-out controls can be sent
    // again.
    if (const auto done = m_ledger.transaction(ctx.cmf, control); done && done->state == HostLedger::State::Accepted)
        p << QStringLiteral("CONTROL NUMBER %1 WAS PROCESSED ON %2")
                 .arg(control, done->processed.toString(QStringLiteral("MM/dd/yyyy")));

    // Owners.
    const QString own1Type = r.upper(QStringLiteral("Own1Type"));
    if (r.value(QStringLiteral("Own1LastName")).isEmpty())
        p << QStringLiteral("OWNER 1 NAME REQUIRED");
    if (!among(own1Type, {"I", "C", "D"}))
        p << QStringLiteral("OWNER 1 TYPE MUST BE I, C OR D");
    // Individuals need a first name and Own1Character. C and D owners need a customer number on
    // file, except on MC, which is the send that adds the customer. An empty type was already
    // reported above.
    if (own1Type == QLatin1String("I")) {
        if (r.value(QStringLiteral("Own1FirstName")).isEmpty())
            p << QStringLiteral("OWNER 1 FIRST NAME REQUIRED");
        if (r.value(QStringLiteral("Own1Character")).isEmpty())
            p << QStringLiteral("OWNER 1 DRIVER LICENSE OR SSN REQUIRED");
    } else if (!own1Type.isEmpty() && kind != QLatin1String("MC")) {
        const QString uid = r.value(QStringLiteral("Own1Id"));
        if (uid.isEmpty())
            p << QStringLiteral("OWNER 1 CUSTOMER NUMBER REQUIRED - ADD THE BUSINESS CUSTOMER");
        else if (!m_registry.customer(uid))
            p << QStringLiteral("OWNER 1 CUSTOMER NUMBER %1 NOT ON FILE").arg(uid);
    }
    const QString own2Type = r.upper(QStringLiteral("Own2Type"));
    // A second owner is checked only when named, typed C or D, and not on a customer kind.
    if (!r.value(QStringLiteral("Own2LastName")).isEmpty() && among(own2Type, {"C", "D"})
        && !isCustomerKind(kind)) {
        const QString uid = r.value(QStringLiteral("Own2Id"));
        if (uid.isEmpty() || !m_registry.customer(uid))
            p << QStringLiteral("OWNER 2 CUSTOMER NUMBER %1 NOT ON FILE").arg(uid.isEmpty() ? QStringLiteral("(NONE)") : uid);
    }
    // registration amends this customer without looking it up again, so it relies on this check
    // having passed.
    if (kind == QLatin1String("MU")) {
        const QString uid = r.value(QStringLiteral("Own1Id"));
        if (uid.isEmpty() || !m_registry.customer(uid))
            p << QStringLiteral("CUSTOMER NUMBER %1 NOT ON FILE").arg(uid.isEmpty() ? QStringLiteral("(NONE)") : uid);
    }
    if (isCustomerKind(kind) && own1Type == QLatin1String("I")) {
        const QString dob = r.value(QStringLiteral("OwnA1Suffix"));
        if (!parseListDate(dob).isValid())
            p << QStringLiteral("OWNER 1 DATE OF BIRTH REQUIRED (MM/DD/YYYY)");
    }

    // Legal address.
    if (kind != QLatin1String("D")) {
        if (r.value(QStringLiteral("OwnAddress1")).isEmpty())
            p << QStringLiteral("OWNER ADDRESS REQUIRED");
        if (r.value(QStringLiteral("OwnCity")).isEmpty())
            p << QStringLiteral("OWNER CITY REQUIRED");
        if (r.value(QStringLiteral("OwnState")).size() != 2)
            p << QStringLiteral("OWNER STATE REQUIRED");
        const QString zip = zipDigits(r.value(QStringLiteral("OwnZIP")));
        if (zip.size() != 5 && zip.size() != 9)
            p << QStringLiteral("OWNER ZIP CODE MUST HAVE 5 OR 9 DIGITS");
        // For Indiana the county must be 1 to 92. "07" reads as 7, and a missing or non-numeric
        // county reads as 0 and is refused.
        if (r.upper(QStringLiteral("OwnState")) == QLatin1String("IN")) {
            const int county = r.value(QStringLiteral("OwnCounty")).toInt();
            if (county < 1 || county > 92)
                p << QStringLiteral("COUNTY CODE (01-92) REQUIRED FOR INDIANA RESIDENTS");
        }
    }

    // Vehicle.
    const QString vin = r.upper(QStringLiteral("VehVIN"));
    std::optional<HostRegistry::Vehicle> onFile = m_registry.vehicleByVin(vin);
    // Renewals find the vehicle by previous plate, or else by plate. When no vehicle matches the
    // VIN, the plate's vehicle is used for the stolen and salvage checks below.
    if (isTitleKind(kind) || among(kind, {"S", "SR"})) {
        const bool renewal = among(kind, {"S", "SR"});
        const QString previous = r.upper(QStringLiteral("PlateReserved"));
        if (renewal) {
            const auto byPlate = m_registry.vehicleByPlate(previous.isEmpty() ? r.upper(QStringLiteral("Plate")) : previous);
            if (!byPlate)
                p << QStringLiteral("PLATE %1 NOT ON FILE").arg(previous.isEmpty() ? QStringLiteral("(NONE)") : previous);
            else if (!onFile)
                onFile = byPlate;
        }
        // A renewal sent without a VIN skips the vehicle description checks. The check digit is
        // tested only from model year 1981 on, and a missing year reads as 0 and fails the year
        // range.
        if (!renewal || !vin.isEmpty()) {
            const int year = r.value(QStringLiteral("VehYear")).toInt();
            if (vin.isEmpty())
                p << QStringLiteral("VIN REQUIRED");
            else if (year >= 1981 && !vinCheckDigitPassed(vin))
                p << QStringLiteral("VIN %1 FAILS THE CHECK DIGIT").arg(vin);
            if (year < 1900 || year > ctx.today.year() + 1)
                p << QStringLiteral("MODEL YEAR %1 IS NOT VALID").arg(r.value(QStringLiteral("VehYear")));
            if (r.value(QStringLiteral("VehMake")).isEmpty())
                p << QStringLiteral("VEHICLE MAKE REQUIRED");
            if (isTitleKind(kind) && r.value(QStringLiteral("VehBody")).isEmpty())
                p << QStringLiteral("BODY STYLE REQUIRED");
        }
        const QString type = r.upper(QStringLiteral("VehType"));
        // Renewals and title-only kinds (L, LR, LS, LP, LO) skip the vehicle type check.
        if (isRegistrationKind(kind) && !renewal && !m_schedule().knowsVehicleType(type))
            p << QStringLiteral("VEHICLE TYPE %1 IS NOT VALID").arg(type.isEmpty() ? QStringLiteral("(NONE)") : type);
    }
    // A stolen condition refuses any kind. A salvage brand refuses title kinds other than LS and
    // LP.
    if (onFile) {
        if (onFile->conditions.contains(QStringLiteral("STOLEN VEHICLE")))
            p << QStringLiteral("VEHICLE %1 IS REPORTED STOLEN - CONTACT THE BMV").arg(onFile->vin);
        if (onFile->brands.contains(QStringLiteral("SALVAGE")) && isTitleKind(kind) && !among(kind, {"LS", "LP"}))
            p << QStringLiteral("VEHICLE IS BRANDED SALVAGE - USE PLATE TAG CODE LS");
    }
    if (isTitleKind(kind) && !vin.isEmpty()) {
        const QList<HostRegistry::Trim> trims = m_registry.trims(vin);
        // When the registry lists trims for the VIN, VehPrevTitleNum must match one valId,
        // ignoring case. The flag makes registration return LienCheck "X" with the refusal.
        if (!trims.isEmpty()) {
            const QString chosen = r.upper(QStringLiteral("VehPrevTitleNum"));
            bool found = false;
            for (const auto& t : trims)
                found = found || t.valId.toUpper() == chosen;
            if (!found) {
                *needsTrim = true;
                p << QStringLiteral("TRIM LEVEL REQUIRED FOR VIN %1").arg(vin);
            }
        }
    }

    // Sale.
    if (isSaleKind(kind)) {
        const QString bought = r.value(QStringLiteral("NotaryDate"));
        const QDate date = parseListDate(bought);
        if (!date.isValid())
            p << QStringLiteral("PURCHASE DATE REQUIRED");
        else if (date > ctx.today)
            p << QStringLiteral("PURCHASE DATE %1 IS IN THE FUTURE").arg(bought);
        qint64 cost = 0;
        // A new vehicle needs a positive price that parses. Other sale kinds may leave Cost blank.
        if (kind == QLatin1String("N") && (!parseMoney(r.value(QStringLiteral("Cost")), &cost) || cost <= 0))
            p << QStringLiteral("PURCHASE PRICE REQUIRED FOR A NEW VEHICLE");
    }
    // A transfer keeps the customer's plate, keyed as the plate (or as the
    // previous plate); a transfer with a replacement names the plate it replaces.
    if (kind == QLatin1String("T") && r.value(QStringLiteral("Plate")).isEmpty()
        && r.value(QStringLiteral("PlateReserved")).isEmpty())
        p << QStringLiteral("PLATE TO TRANSFER REQUIRED");
    if (kind == QLatin1String("TR") && r.value(QStringLiteral("PlateReserved")).isEmpty())
        p << QStringLiteral("PLATE TO TRANSFER REQUIRED");
    if (kind == QLatin1String("D")) {
        const QString plate = r.value(QStringLiteral("Plate")).isEmpty() ? r.upper(QStringLiteral("PlateReserved"))
                                                                          : r.upper(QStringLiteral("Plate"));
        if (!m_registry.vehicleByPlate(plate))
            p << QStringLiteral("PLATE %1 NOT ON FILE").arg(plate.isEmpty() ? QStringLiteral("(NONE)") : plate);
    }

    // Liens.
    if (r.value(QStringLiteral("LienNames")).toInt() >= 1) {
        if (r.value(QStringLiteral("Lien1LastName")).isEmpty())
            p << QStringLiteral("LIEN 1 NAME REQUIRED");
        if (r.upper(QStringLiteral("Lien1Code")) == QLatin1String("E")) {
            const QString elt = r.value(QStringLiteral("OwnSupp2"));
            if (elt.isEmpty() || !m_registry.lienholder(elt))
                p << QStringLiteral("ELT LIEN ID %1 NOT ON FILE").arg(elt.isEmpty() ? QStringLiteral("(NONE)") : elt);
        }
        const QDate applied = parseListDate(r.value(QStringLiteral("InsEffDate")));
        if (applied.isValid() && applied > ctx.today)
            p << QStringLiteral("LIEN APPLICATION DATE IS IN THE FUTURE");
    }

    // Special group plates.
    const QString plateType = r.upper(QStringLiteral("PrevVehGrossWeight"));
    // Plate types the schedule marks as needing consent require Lien2Chg to be "Y" or "N".
    if (!plateType.isEmpty() && m_schedule().needsConsent(plateType) && !among(r.upper(QStringLiteral("Lien2Chg")), {"Y", "N"}))
        p << QStringLiteral("SPECIAL GROUP PLATE %1 NEEDS THE OWNER'S CONSENT ANSWER").arg(plateType);
    return p;
}

QString RegistrationDesk::registration(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, false);
    // DMVDate is set first so that refusals carry it too.
    reply.set(QStringLiteral("DMVDate"), listDate(ctx.today));
    bool needsTrim = false;
    QStringList problems = check(ctx, r, &needsTrim);
    const QString kind = r.upper(QStringLiteral("PlateTagCode"));
    FeeQuote fees;
    // Fees are quoted only after check passes, so fee problems appear only when the request is
    // otherwise valid.
    if (problems.isEmpty()) {
        fees = quote(ctx, r);
        problems << fees.problems;
    }
    if (!problems.isEmpty()) {
        if (needsTrim)
            reply.set(QStringLiteral("LienCheck"), QStringLiteral("X"));
        return refusal(reply, problems);
    }

    const bool preliminary = r.transType == QLatin1String("PRLM");
    const bool dealerInventory = r.upper(QStringLiteral("OwnChg2")) == QLatin1String("D");
    const QString control = r.upper(QStringLiteral("Control"));
    const QString previous = r.upper(QStringLiteral("PlateReserved"));
    // N, WR, TR and SR always get a new plate. W gets one only when no previous plate is keyed, so
    // a W with PlateReserved keeps that plate.
    const bool newPlate = among(kind, {"N", "WR", "TR", "SR"}) || (kind == QLatin1String("W") && previous.isEmpty());

    // The plate.
    QString plate;
    QString plateType;
    if (newPlate) {
        // For dealer inventory, a keyed plate must have status "A", or "R" held for this same
        // control, which covers a final send after a preliminary one. Without a keyed plate, one
        // of the requested type (PAS by default) is reserved. The plate becomes "R" for a
        // preliminary send and "I" for a final one.
        if (dealerInventory) {
            const QString given = r.upper(QStringLiteral("Plate"));
            std::optional<HostLedger::Plate> p;
            if (!given.isEmpty()) {
                p = m_ledger.plate(ctx.cmf, given);
                if (!p || (p->status != QLatin1String("A") && !(p->status == QLatin1String("R") && p->control == control)))
                    return refusal(reply, {QStringLiteral("PLATE %1 IS NOT AVAILABLE IN THE DEALER INVENTORY").arg(given)});
            } else {
                const QString wanted = r.upper(QStringLiteral("PrevVehGrossWeight"));
                p = m_ledger.reservePlate(ctx.cmf, control, wanted.isEmpty() ? QStringLiteral("PAS") : wanted);
                if (!p)
                    return refusal(reply, {QStringLiteral("NO %1 PLATES LEFT IN THE DEALER INVENTORY")
                                               .arg(wanted.isEmpty() ? QStringLiteral("PAS") : wanted)});
            }
            plate = p->serial;
            plateType = p->type;
            m_ledger.setPlateStatus(ctx.cmf, plate, preliminary ? QStringLiteral("R") : QStringLiteral("I"), control);
        } else if (!preliminary) {
            // Outside dealer inventory, a final send gets 300000 plus the next value of the plate
            // counter. A preliminary send gets no plate, and its message then says only that fees
            // were calculated.
            plate = QString::number(300000 + m_ledger.next(QStringLiteral("plate")));
        }
    } else if (among(kind, {"T", "W", "S"})) {
        plate = previous.isEmpty() ? r.upper(QStringLiteral("Plate")) : previous;
    } else if (kind == QLatin1String("D")) {
        plate = r.value(QStringLiteral("Plate")).isEmpty() ? previous : r.upper(QStringLiteral("Plate"));
    }

    HostLedger::Transaction t;
    // Starting from the stored transaction for this control lets a final send reuse the entry that
    // a preliminary send saved, along with its other fields.
    if (const auto before = m_ledger.transaction(ctx.cmf, control))
        t = *before;
    t.cmf = ctx.cmf;
    t.control = control;
    t.transType = r.transType;
    t.plateKind = kind;
    t.state = preliminary ? HostLedger::State::Preliminary : HostLedger::State::Accepted;
    t.processed = ctx.today;
    t.plate = plate;

    reply.setStatus(QStringLiteral("0"));
    // A transaction number is drawn even for preliminary sends: "T" and nine digits, such as
    // T000000042.
    const QString transactionId = QStringLiteral("T") + padded(m_ledger.next(QStringLiteral("transaction")), 9);
    reply.set(QStringLiteral("TradeTitle"), transactionId);
    if (!plate.isEmpty())
        reply.set(QStringLiteral("Plate"), plate);
    // The plate type is known only for inventory plates, and is returned in PrevVehEmptyWeight.
    if (!plateType.isEmpty())
        reply.set(QStringLiteral("PrevVehEmptyWeight"), plateType);
    if (isRegistrationKind(kind)) {
        reply.set(QStringLiteral("PlateIssueDate"), listDate(ctx.today));
        QDate expires = ctx.today.addYears(1);
        // An S renewal of a plate that has not yet expired runs one year from its current expiry.
        // Every other case runs one year from today.
        if (kind == QLatin1String("S")) {
            const auto v = m_registry.vehicleByPlate(plate);
            if (v && v->plateExpires.isValid() && v->plateExpires > ctx.today)
                expires = v->plateExpires.addYears(1);
        }
        reply.set(QStringLiteral("PlateExpDate"), listDate(expires));
    }
    putFees(reply, fees);
    reply.set(QStringLiteral("EFTDate"), listDate(debitDay(ctx.today)));
    // Section9 is rebuilt from the combined owner name, the client's own mailing items and the fee
    // lines.
    QStringList section9;
    section9 << QStringLiteral("RegCombinedName=%1").arg(combinedName(r));
    section9 << mailingItems(r.value(QStringLiteral("Section9")));
    section9 << feeLines(fees);
    reply.set(QStringLiteral("Section9"), section9.join(QLatin1Char('|')));

    // A preliminary send gets no MOXRef, title number, customer change or registry update.
    if (preliminary) {
        reply.addMessage(plate.isEmpty() ? QStringLiteral("PRELIMINARY FEES CALCULATED")
                                         : QStringLiteral("PLATE %1 RESERVED FOR CONTROL %2").arg(plate, control));
    } else {
        const QString moxRef = padded(m_ledger.next(QStringLiteral("moxref")), 8);
        reply.set(QStringLiteral("MOXRef"), moxRef);
        QString titleNumber;
        if (isTitleKind(kind)) {
            // Two-digit year followed by an eight-digit counter: year 07 with counter 5 gives
            // "0700000005".
            titleNumber = QStringLiteral("%1%2").arg(ctx.today.year() % 100, 2, 10, QLatin1Char('0'))
                              .arg(padded(m_ledger.next(QStringLiteral("title")), 8));
            reply.set(QStringLiteral("TitleNum"), titleNumber);
        }
        if (kind == QLatin1String("MC")) {
            HostRegistry::Customer c;
            // Customer numbers are 7000000 plus the customer counter. The phone comes from
            // Own2FirstName.
            c.uid = QString::number(7000000 + m_ledger.next(QStringLiteral("customer")));
            c.type = r.upper(QStringLiteral("Own1Type"));
            c.name = r.upper(QStringLiteral("Own1LastName"));
            c.firstName = r.upper(QStringLiteral("Own1FirstName"));
            c.idNumber = r.value(QStringLiteral("Own1Character"));
            c.address = r.upper(QStringLiteral("OwnAddress1"));
            c.city = r.upper(QStringLiteral("OwnCity"));
            c.state = r.upper(QStringLiteral("OwnState"));
            c.zip = zipDigits(r.value(QStringLiteral("OwnZIP")));
            c.county = r.value(QStringLiteral("OwnCounty"));
            c.phone = r.value(QStringLiteral("Own2FirstName"));
            m_registry.putCustomer(c);
            reply.set(QStringLiteral("Own1Id"), c.uid);
            reply.addMessage(QStringLiteral("CUSTOMER %1 ADDED").arg(c.uid));
        } else if (kind == QLatin1String("MU")) {
            // check has already refused an MU whose customer is not on file. Only the fields named
            // here are replaced, so type and idNumber stay as they were.
            auto c = m_registry.customer(r.value(QStringLiteral("Own1Id")));
            c->name = r.upper(QStringLiteral("Own1LastName"));
            c->firstName = r.upper(QStringLiteral("Own1FirstName"));
            c->address = r.upper(QStringLiteral("OwnAddress1"));
            c->city = r.upper(QStringLiteral("OwnCity"));
            c->state = r.upper(QStringLiteral("OwnState"));
            c->zip = zipDigits(r.value(QStringLiteral("OwnZIP")));
            c->phone = r.value(QStringLiteral("Own2FirstName"));
            m_registry.putCustomer(*c);
            reply.addMessage(QStringLiteral("CUSTOMER %1 AMENDED").arg(c->uid));
        } else {
            reply.addMessage(titleNumber.isEmpty()
                                 ? QStringLiteral("TRANSACTION %1 ACCEPTED").arg(transactionId)
                                 : QStringLiteral("TRANSACTION %1 ACCEPTED - TITLE %2").arg(transactionId, titleNumber));
            registerVehicle(ctx, r, plate, titleNumber);
        }
    }

    // What the host keeps: the request with the host's values over it.
    NameValueList record = r.fields;
    record.setValue(QStringLiteral("Password"), QString());
    for (int i = 0; i < reply.fields().count(); ++i)
        record.setValue(reply.fields().nameAt(i), reply.fields().valueAt(i));
    t.record = record;
    // Refusals return before this point, so only accepted and preliminary sends are saved.
    m_ledger.save(t);
    return reply.text();
}

void RegistrationDesk::registerVehicle(const HostContext& ctx, const HostRequest& r, const QString& plate,
                                       const QString& titleNumber)
{
    const QString kind = r.upper(QStringLiteral("PlateTagCode"));
    // The vehicle is found by VIN, then by plate. With no VIN in either place nothing is stored.
    std::optional<HostRegistry::Vehicle> before = m_registry.vehicleByVin(r.upper(QStringLiteral("VehVIN")));
    if (!before && !plate.isEmpty())
        before = m_registry.vehicleByPlate(plate);
    HostRegistry::Vehicle v = before.value_or(HostRegistry::Vehicle{});
    if (v.vin.isEmpty())
        v.vin = r.upper(QStringLiteral("VehVIN"));
    if (v.vin.isEmpty())
        return;
    // take overwrites only with a non-empty upper-cased value, so blank request fields keep what
    // the registry holds.
    auto take = [&](QString& into, const char* name) {
        const QString value = r.upper(QString::fromLatin1(name));
        if (!value.isEmpty())
            into = value;
    };
    if (r.value(QStringLiteral("VehYear")).toInt() > 0)
        v.year = r.value(QStringLiteral("VehYear")).toInt();
    take(v.make, "VehMake");
    take(v.model, "VehModel");
    take(v.body, "VehBody");
    take(v.type, "VehType");
    take(v.fuel, "VehFuel");
    take(v.color, "EmisStationNum");
    if (r.value(QStringLiteral("VehOdom")).toInt() > 0)
        v.odometer = r.value(QStringLiteral("VehOdom")).toInt();
    qint64 msrp = 0;
    if (parseMoney(r.value(QStringLiteral("RepDecal")), &msrp) && msrp > 0)
        v.msrpCents = msrp;
    // Owner and lien data change only when a title is issued. The liens are replaced by at most
    // one, and LS appends the SALVAGE brand.
    if (!titleNumber.isEmpty()) {
        v.titleNumber = titleNumber;
        v.titleDate = ctx.today;
        v.titleState = QStringLiteral("IN");
        v.ownerType = r.upper(QStringLiteral("Own1Type"));
        v.ownerName = combinedName(r);
        take(v.ownerAddress, "OwnAddress1");
        take(v.ownerCity, "OwnCity");
        take(v.ownerState, "OwnState");
        v.ownerZip = zipDigits(r.value(QStringLiteral("OwnZIP")));
        take(v.ownerCounty, "OwnCounty");
        v.owner2Name = r.upper(QStringLiteral("Own2LastName"));
        v.liens.clear();
        if (r.value(QStringLiteral("LienNames")).toInt() >= 1) {
            HostRegistry::Lien l;
            l.name = r.upper(QStringLiteral("Lien1LastName"));
            l.address = r.upper(QStringLiteral("Lease1Id"));
            l.city = r.upper(QStringLiteral("Lien1City"));
            l.state = r.upper(QStringLiteral("Lien1State"));
            l.zip = r.value(QStringLiteral("Lien1ZIP"));
            l.eltId = r.upper(QStringLiteral("OwnSupp2"));
            l.date = ctx.today;
            v.liens << l;
        }
        if (kind == QLatin1String("LS"))
            v.brands << QStringLiteral("SALVAGE");
    }
    // The registry's plate expiry is always one year from today, whatever the reply says.
    if (!plate.isEmpty() && isRegistrationKind(kind)) {
        v.plate = plate;
        v.plateType = r.upper(QStringLiteral("PrevVehGrossWeight"));
        v.plateIssued = ctx.today;
        v.plateExpires = ctx.today.addYears(1);
    }
    m_registry.putVehicle(v);
}

QString RegistrationDesk::backOut(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, false);
    reply.set(QStringLiteral("DMVDate"), listDate(ctx.today));
    const QString control = r.upper(QStringLiteral("Control"));
    const auto t = m_ledger.transaction(ctx.cmf, control);
    // A preliminary entry counts as not on file. An entry already backed out gets its own message.
    if (!t || t->state == HostLedger::State::Preliminary)
        return refusal(reply, {QStringLiteral("TRANSACTION %1 IS NOT ON FILE").arg(control)});
    if (t->state == HostLedger::State::BackedOut)
        return refusal(reply, {QStringLiteral("TRANSACTION %1 WAS ALREADY BACKED OUT").arg(control)});
    QStringList problems;
    // All three rules are reported together: same day only, a reason code A to G, and an
    // explanation in Section9.
    if (t->processed != ctx.today)
        problems << QStringLiteral("BACK-OUT IS ONLY ALLOWED ON THE DAY OF PROCESSING (%1)")
                        .arg(t->processed.toString(QStringLiteral("MM/dd/yyyy")));
    if (!among(r.upper(QStringLiteral("TradeCond")), {"A", "B", "C", "D", "E", "F", "G"}))
        problems << QStringLiteral("BACK-OUT REASON CODE (A-G) REQUIRED");
    if (r.value(QStringLiteral("Section9")).isEmpty())
        problems << QStringLiteral("BACK-OUT EXPLANATION REQUIRED");
    if (!problems.isEmpty())
        return refusal(reply, problems);
    m_ledger.setState(t->id, HostLedger::State::BackedOut);
    // Only a plate found in the dealer inventory changes. BACR sends it to "W" under this control,
    // and BACK returns it to "A" with no control.
    if (!t->plate.isEmpty()) {
        if (const auto p = m_ledger.plate(ctx.cmf, t->plate)) {
            const bool warehouse = r.transType == QLatin1String("BACR");
            m_ledger.setPlateStatus(ctx.cmf, p->serial, warehouse ? QStringLiteral("W") : QStringLiteral("A"),
                                    warehouse ? control : QString());
        }
    }
    reply.setStatus(QStringLiteral("0"));
    reply.addMessage(QStringLiteral("TRANSACTION %1 BACKED OUT").arg(control));
    return reply.text();
}

QString RegistrationDesk::notPrinted(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, false);
    const QString control = r.upper(QStringLiteral("Control"));
    const auto t = m_ledger.transaction(ctx.cmf, control);
    if (!t || t->state != HostLedger::State::Accepted)
        return refusal(reply, {QStringLiteral("TRANSACTION %1 IS NOT ON FILE").arg(control)});
    // Reprint counts 0, 1 and 2 are authorized, so the fourth request is refused.
    if (t->reprints >= 3)
        return refusal(reply, {QStringLiteral("REPRINT LIMIT OF 3 REACHED FOR %1 - CONTACT THE BMV").arg(control)});
    m_ledger.countReprint(t->id);
    reply.setStatus(QStringLiteral("0"));
    reply.addMessage(QStringLiteral("REPRINT OF THE REGISTRATION CERTIFICATE AUTHORIZED"));
    return reply.text();
}

QString RegistrationDesk::documents(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, false);
    const QString control = r.upper(QStringLiteral("Control"));
    auto t = m_ledger.transaction(ctx.cmf, control);
    if (!t || t->state != HostLedger::State::Accepted)
        return refusal(reply, {QStringLiteral("TRANSACTION %1 IS NOT ON FILE").arg(control)});
    // "1" records the documents as saved and "3" as uploaded. The value is kept in the stored
    // record.
    const QString state = r.value(QStringLiteral("LeaseNames"));
    if (state != QLatin1String("1") && state != QLatin1String("3"))
        return refusal(reply, {QStringLiteral("DOCUMENT STATE %1 IS NOT VALID").arg(state)});
    t->record.setValue(QStringLiteral("LeaseNames"), state);
    m_ledger.save(*t);
    reply.setStatus(QStringLiteral("0"));
    reply.addMessage(state == QLatin1String("1") ? QStringLiteral("DOCUMENTS SAVED FOR %1").arg(control)
                                                 : QStringLiteral("DOCUMENTS UPLOADED FOR %1").arg(control));
    return reply.text();
}

QString RegistrationDesk::feeInquiry(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, true);
    const QString kind = r.upper(QStringLiteral("PlateTagCode"));
    // Only the kind is checked here, not the full check. Nothing is written to the ledger.
    if (!m_schedule().knowsKind(kind))
        return refusal(reply, {QStringLiteral("PLATE TAG CODE %1 IS NOT VALID").arg(kind)});
    const FeeQuote q = quote(ctx, r);
    if (!q.problems.isEmpty())
        return refusal(reply, q.problems);
    reply.setStatus(QStringLiteral("0"));
    putFees(reply, q);
    reply.set(QStringLiteral("Section9"), feeLines(q));
    return reply.text();
}

QString RegistrationDesk::recover(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, true);
    const QString control = r.upper(QStringLiteral("Control"));
    // An accepted transaction is answered with its stored record, so the client gets the original
    // reply's fields back.
    if (const auto t = m_ledger.transaction(ctx.cmf, control); t && t->state == HostLedger::State::Accepted) {
        for (int i = 0; i < t->record.count(); ++i)
            reply.set(t->record.nameAt(i), t->record.valueAt(i));
        // Messages of the original answer are not repeated.
        for (int m = 1; m <= 10; ++m)
            reply.set(QStringLiteral("Msg%1").arg(m), QString());
        reply.setStatus(QStringLiteral("0"));
        return reply.text();
    }
    // Otherwise a stored inquiry answer is returned. The StateCode is its first two characters
    // followed by "02", and a trailing '%' is dropped from Section9.
    if (const auto answer = m_ledger.inquiry(ctx.cmf, control)) {
        const QString state = r.upper(QStringLiteral("StateCode")).left(2);
        reply.set(QStringLiteral("StateCode"), state + QStringLiteral("02"));
        reply.set(QStringLiteral("Control"), control);
        reply.setStatus(QStringLiteral("0"));
        QString inner = answer->answer;
        if (inner.endsWith(QLatin1Char('%')))
            inner.chop(1);
        reply.set(QStringLiteral("Section9"), inner);
        return reply.text();
    }
    return refusal(reply, {QStringLiteral("TRANSACTION %1 IS NOT ON FILE").arg(control)});
}

QString RegistrationDesk::recoveryList(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, true);
    const QString kind = r.upper(QStringLiteral("ReqTransType"));
    if (!among(kind, {"R", "I", "G", "P"}))
        return refusal(reply, {QStringLiteral("RECOVERY LIST TYPE %1 IS NOT VALID (R, I, G OR P)").arg(kind)});
    const QString key = r.value(QStringLiteral("RegCertFee"));
    bool ok = true;
    // RegCertFee carries the offset of the next page. pagingStuck ignores it and always starts
    // again at 0.
    const int start = key.isEmpty() || ctx.pagingStuck ? 0 : key.toInt(&ok);
    if (!ok || start < 0)
        return refusal(reply, {QStringLiteral("CONTINUATION KEY %1 IS NOT VALID").arg(key)});
    const QStringList all = m_ledger.recoveryList(ctx.cmf, kind, parseListDate(r.value(QStringLiteral("FromDate"))),
                                                  parseListDate(r.value(QStringLiteral("ToDate"))));
    // An empty list, or an offset past its end, gives status "3".
    if (all.isEmpty() || start >= all.size()) {
        reply.setStatus(QStringLiteral("3"));
        reply.addMessage(QStringLiteral("NO RECORDS AVAILABLE"));
        return reply.text();
    }
    // Each control is padded or cut to 8 characters. A page shorter than RecoveryPage gets '*'. If
    // RecoveryPage were 10, 25 controls would give 10 at status "4" with key "10", then 10 with
    // key "20", then 5 with '*' at status "0" and the key cleared.
    const int size = qBound(1, ctx.recoveryPage, RecoveryPage);
    const QStringList page = all.mid(start, size);
    QString blob;
    for (const QString& c : page)
        blob += c.leftJustified(8, QLatin1Char(' '), true);
    if (page.size() < RecoveryPage)
        blob += QLatin1Char('*');
    reply.set(QStringLiteral("ControlBlob"), blob);
    const int next = start + int(page.size());
    if (next < all.size()) {
        reply.setStatus(QStringLiteral("4"));
        reply.set(QStringLiteral("RegCertFee"), QString::number(next));
    } else {
        reply.setStatus(QStringLiteral("0"));
        reply.set(QStringLiteral("RegCertFee"), QString());
    }
    return reply.text();
}

QString RegistrationDesk::inventoryAction(const HostContext& ctx, const HostRequest& r)
{
    HostReply reply(r, true);
    const QString action = r.upper(QStringLiteral("Action1"));
    const QString serial = r.upper(QStringLiteral("Serial1"));
    const QString type = r.upper(QStringLiteral("Type1"));
    const QString control = r.upper(QStringLiteral("Control"));
    QStringList problems;
    if (r.value(QStringLiteral("Location")).isEmpty())
        problems << QStringLiteral("LOCATION CODE REQUIRED");
    if (!among(action, {"A", "SM", "SD", "SA", "SR"}))
        problems << QStringLiteral("INVENTORY ACTION %1 IS NOT VALID").arg(action);
    // A type mismatch is tested ignoring the stored type's case. A plate issued on a transaction
    // cannot be changed.
    const auto plate = m_ledger.plate(ctx.cmf, serial);
    if (!plate)
        problems << QStringLiteral("PLATE %1 IS NOT IN THE DEALER INVENTORY").arg(serial);
    else if (!type.isEmpty() && plate->type.toUpper() != type)
        problems << QStringLiteral("PLATE %1 IS OF TYPE %2, NOT %3").arg(serial, plate->type, type);
    else if (plate->status == QLatin1String("I"))
        problems << QStringLiteral("PLATE %1 WAS ISSUED ON TRANSACTION %2").arg(serial, plate->control);
    if (!problems.isEmpty())
        return refusal(reply, problems);
    QString text;
    // A sets "R" under the control, SM sets "M" and SD sets "D" under the control, SA returns the
    // plate to "A", and SR sends it to "W". SA and SR clear the control. The final else is reached
    // only by SR, since other actions were refused above.
    if (action == QLatin1String("A")) {
        m_ledger.setPlateStatus(ctx.cmf, serial, QStringLiteral("R"), control);
        text = QStringLiteral("PLATE %1 ACCEPTED FOR CONTROL %2").arg(serial, control);
    } else if (action == QLatin1String("SM")) {
        m_ledger.setPlateStatus(ctx.cmf, serial, QStringLiteral("M"), control);
        text = QStringLiteral("PLATE %1 MARKED AS MISSING").arg(serial);
    } else if (action == QLatin1String("SD")) {
        m_ledger.setPlateStatus(ctx.cmf, serial, QStringLiteral("D"), control);
        text = QStringLiteral("PLATE %1 MARKED AS DAMAGED").arg(serial);
    } else if (action == QLatin1String("SA")) {
        m_ledger.setPlateStatus(ctx.cmf, serial, QStringLiteral("A"), QString());
        text = QStringLiteral("PLATE %1 RETURNED TO INVENTORY").arg(serial);
    } else {
        m_ledger.setPlateStatus(ctx.cmf, serial, QStringLiteral("W"), QString());
        text = QStringLiteral("PLATE %1 RETURNED TO THE STATE").arg(serial);
    }
    reply.setStatus(QStringLiteral("0"));
    reply.addMessage(text);
    return reply.text();
}

} // namespace raz::testhost
