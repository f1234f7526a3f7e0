/*
 * Copies the answer of an inquiry record into the registration named by its Requestor, and creates
 * that registration when no record has that control number. The call operator finds the inquiry by
 * reference and picks the owner columns, the vehicle columns or both by the TransferOption letter.
 * It copies them through the preload sections of the project settings, decodes the VIN to fill
 * blank vehicle columns, sets the status to "I" and posts. A std::exception thrown in that step
 * cancels the edit and is not passed on. Three hooks shape a run: the new-record filler, the VIN
 * decoder and the revalidation callback. Run wires all three to a TdmProcess; the constructor
 * alone supplies only defaultNewRegistration.
 */
#include "transactions/transfer_inquiry_result.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dataset.h"
#include "host/record_fields.h"
#include "maintenance/lookup_codes.h"
#include "transactions/dm_process.h"
#include "transactions/transaction_status.h"
#include "validation/cdv.h"
#include "validation/cdv_table.h"

namespace raz {

using namespace recordfields;

// Both datasets are held by reference and must outlive this object. Without setVinDecoder no VIN
// is decoded, and without setRevalidate nothing is revalidated.
TTransferInquiryResult::TTransferInquiryResult(TDataSet& inquiries, TDataSet& regt)
    : m_inquiries(inquiries), m_regt(regt), m_newRegistration(&TTransferInquiryResult::defaultNewRegistration)
{
}

// Fills the appended record without the transaction module. Id is one past the highest Id in
// whichever of the company schema's Regt and RegtPg tables exist: with max Ids 41 and 57 the
// record gets 58, and with neither table present it gets 1.
void TTransferInquiryResult::defaultNewRegistration(TDataSet& regt, const QString& control)
{
    auto& db = TDatabase::instance();
    const QString schema = db.schema(QString::fromLatin1(TDatabase::dbCompany));
    qint64 high = 0;
    for (const char* table : {"Regt", "RegtPg"})
        if (db.tableExists(schema, QString::fromLatin1(table)))
            high = qMax(high, db.scalar(QStringLiteral("SELECT coalesce(max(Id), 0) FROM %1.\"%2\"").arg(schema, QLatin1String(table)))
                                  .toLongLong());
    const ZAZAVizavidivav& a = app();
    TCompany& c = company();
    // TransType depends on the company setting CompS1: "D" after trimming gives PRLM, and any
    // other value gives REGT.
    const bool dealerInventory = c.Setting(QStringLiteral("CompS1")).trimmed() == QLatin1String("D");
    set(regt, QStringLiteral("Id"), high + 1);
    set(regt, QStringLiteral("Control"), control);
    set(regt, QStringLiteral("StateCode"), a.project().StateCode + QStringLiteral("01"));
    set(regt, QStringLiteral("UserId"), a.UserName());
    set(regt, QStringLiteral("CompanyId"), c.Id());
    set(regt, QStringLiteral("Dealer"), c.DMVCode());
    set(regt, QStringLiteral("MsgInd"), QStringLiteral("MANM"));
    set(regt, QStringLiteral("InsType"), QStringLiteral("N"));
    set(regt, QStringLiteral("CompanyCode"), c.MOXCode());
    set(regt, QStringLiteral("OwnCheck"), QStringLiteral("N"));
    set(regt, QStringLiteral("VehAxle"), QStringLiteral("N"));
    set(regt, QStringLiteral("EmisInspInd"), QStringLiteral("N"));
    set(regt, QStringLiteral("VehOdomStatus"), QStringLiteral("A"));
    set(regt, QStringLiteral("TransType"), dealerInventory ? QStringLiteral("PRLM") : QStringLiteral("REGT"));
    set(regt, QStringLiteral("Version"), a.ProductIdentTail());
    set(regt, QStringLiteral("DMVDate"), Clock::today());
}

// Returns false only when no inquiry has the reference. Every other path returns true, including a
// blank or "N" option, a blank Requestor, a registration that may not be changed and a failed
// post.
bool TTransferInquiryResult::operator()(const QString& reference)
{
    // The lookup is skipped when the current inquiry row already holds the trimmed reference, so
    // the cursor of a caller already on that row does not move.
    if (text(m_inquiries, QStringLiteral("Reference")) != reference.trimmed()) {
        if (!m_inquiries.active())
            m_inquiries.open();
        if (!m_inquiries.locate(QStringLiteral("Reference"), {reference.trimmed()}))
            return false;
    }
    const QString option = text(m_inquiries, QStringLiteral("TransferOption")).toUpper();
    // A blank or "N" option means there is nothing to carry over, so the inquiry counts as
    // handled.
    if (option.isEmpty() || option == QLatin1String("N"))
        return true;
    if (!m_regt.active())
        m_regt.open();
    const QString control = text(m_inquiries, QStringLiteral("Requestor"));
    // Without a Requestor there is no control number with which to find or create a registration.
    if (control.isEmpty())
        return true;
    // A found record goes into edit. A missing one is appended and handed to the new-registration
    // hook with the control number.
    if (m_regt.locate(QStringLiteral("Control"), {control})) {
        // Only an editable registration takes the inquiry's values: blank (just
        // made by the New Transaction dialog), "I" or "R".
        if (!TTransactionStatus::isEditable(text(m_regt, QStringLiteral("TransactionStatus")))) {
            // A registration that may not be changed still gets revalidated, although none of the
            // inquiry's values reach it.
            if (m_revalidate)
                m_revalidate();
            return true;
        }
        m_regt.edit();
    } else {
        m_regt.append();
        m_newRegistration(m_regt, control);
    }
    try {
        // Option "O" copies the owner map, "V" the vehicle map plus the extra vehicle columns, and
        // "B" both. Any other letter copies nothing but still sets the status and posts.
        if (option == QLatin1String("O") || option == QLatin1String("B"))
            copyMap(QStringLiteral("OWNER PRELOAD"));
        if (option == QLatin1String("V") || option == QLatin1String("B")) {
            // The vehicle map goes first, so the lookups below overwrite any column it also named.
            // fillFromVin then fills only what is still blank.
            copyMap(QStringLiteral("VEHICLE PRELOAD"));
            set(m_regt, QStringLiteral("VehicleStatus"), QStringLiteral("U"));
            // The inquiry answers in the state's words; the registration keeps codes.
            set(m_regt, QStringLiteral("VehBody"),
                LookupCodes::code(QStringLiteral("BODY"), text(m_inquiries, QStringLiteral("Jurisdiction")).toUpper()));
            set(m_regt, QStringLiteral("VehCylinders"),
                LookupCodes::code(QStringLiteral("STATECODE"), text(m_inquiries, QStringLiteral("OwnLine4"))));
            set(m_regt, QStringLiteral("EmisStationNum"),
                LookupCodes::code(QStringLiteral("VEHCOLOR"), text(m_inquiries, QStringLiteral("Color"))));
            set(m_regt, QStringLiteral("PrevVehGrossWeight"),
                LookupCodes::plateTypeByDescription(text(m_inquiries, QStringLiteral("DealerNum"))));
            fillFromVin();
        }
        // The record is posted with status "I" whatever its status was before.
        setRegistrationStatus(m_regt, QStringLiteral("I"), QStringLiteral("Incomplete"));
        const QString kind = text(m_regt, QStringLiteral("PlateTagCode")).toUpper();
        if (kind == QLatin1String("WR") || kind == QLatin1String("TR")) {
            set(m_regt, QStringLiteral("PlateReserved"), text(m_regt, QStringLiteral("Plate")));
            set(m_regt, QStringLiteral("Plate"), QString());
        }
        m_regt.post();
    } catch (const std::exception&) {
        // A throw from the copying, the lookups or the post leaves the record unposted. Cancelling
        // discards the partial edit, or the appended record, so the dataset does not stay in edit
        // state.
        if (m_regt.inEditMode())
            m_regt.cancel();
    }
    // The registration is found again by control number after the post or the cancel, so
    // revalidation runs on that record. When an appended record was cancelled and never posted,
    // nothing is found and revalidation is skipped.
    if (m_regt.locate(QStringLiteral("Control"), {control}) && m_revalidate)
        m_revalidate();
    return true;
}

namespace {

// The value of a key=value line of the VIN explosion.
QString explosionValue(const QStringList& values, const QString& key)
{
    // Keys compare without regard to case, and only up to the first '='. The value is everything
    // after that '=', so a value that itself holds '=' stays whole. The first matching line wins,
    // and no match gives an empty string.
    for (const QString& line : values)
        if (line.section(QLatin1Char('='), 0, 0).compare(key, Qt::CaseInsensitive) == 0)
            return line.section(QLatin1Char('='), 1);
    return QString();
}

} // namespace

// Builds a transfer over the module's inquiry and registration tables and replaces the default
// new-record filler with the module's own.
bool TTransferInquiryResult::Run(TdmProcess& p, const QString& reference)
{
    TTransferInquiryResult transfer(p.tblInquiry(), p.tblRegT());
    transfer.setNewRegistration([&p](TDataSet&, const QString& control) { p.NewRegtRecord(control); });
    // A RazError from the explosion, or a VALID line that is not exactly "TRUE", gives no result,
    // so fillFromVin leaves the record as it was copied.
    transfer.setVinDecoder([&p](const QString& vin) -> std::optional<VinExplosionResults> {
        QStringList values;
        try {
            p.ExplodeVIN(vin, values);
        } catch (const RazError&) {
            return std::nullopt;
        }
        if (explosionValue(values, QStringLiteral("VALID")) != QLatin1String("TRUE"))
            return std::nullopt;
        VinExplosionResults r;
        r.vin = vin;
        r.vehType = explosionValue(values, QStringLiteral("Type"));
        r.make = explosionValue(values, QStringLiteral("Make"));
        r.model = explosionValue(values, QStringLiteral("Model"));
        r.body = explosionValue(values, QStringLiteral("Body"));
        r.fuel = explosionValue(values, QStringLiteral("Fuel"));
        r.year = explosionValue(values, QStringLiteral("Year"));
        r.price = explosionValue(values, QStringLiteral("Price"));
        return r;
    });
    transfer.setRevalidate([&p] {
        // Revalidation is skipped when the registration table is inactive or empty.
        if (!p.tblRegT().active() || p.tblRegT().isEmpty())
            return;
        // A sending run rests the engine; the record's status comes from it all the same.
        TCDV& engine = p.ddvRegT();
        // The engine's active flag is restored on both the normal and the throwing path. The error
        // is rethrown, and since operator() calls this hook outside its try block, it propagates
        // out of Run.
        const bool wasActive = engine.Active();
        engine.setActive(true);
        try {
            p.ValidateRegt();
        } catch (...) {
            engine.setActive(wasActive);
            throw;
        }
        engine.setActive(wasActive);
    });
    return transfer(reference);
}

// Each line of the section is "registration column = inquiry column". Lines without an '=', or
// starting with one, are skipped. A missing column on either side, or a value the target refuses
// with a RazError, is reported through the prompt and only that line is skipped.
void TTransferInquiryResult::copyMap(const QString& section)
{
    for (const QString& line : app().ProjectIni().readSection(section)) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            continue;
        const QString to = line.left(eq).trimmed();
        const QString from = line.mid(eq + 1).trimmed();
        TField* target = m_regt.findField(to);
        if (!target) {
            Prompt::current().error(QStringLiteral("To field is not found: ") + to);
            continue;
        }
        const TField* source = m_inquiries.findField(from);
        if (!source) {
            Prompt::current().error(QStringLiteral("From field is not found: ") + from);
            continue;
        }
        try {
            target->setValue(source->value());
        } catch (const RazError& e) {
            Prompt::current().error(e.text() + QStringLiteral("\rFrom:") + from + QStringLiteral(" To:") + to);
        }
    }
}

// Does nothing without a decoder, with a blank VehVIN, or when decoding gives nothing.
void TTransferInquiryResult::fillFromVin()
{
    const QString vin = text(m_regt, QStringLiteral("VehVIN"));
    if (!m_decoder || vin.isEmpty())
        return;
    const std::optional<VinExplosionResults> decoded = m_decoder(vin);
    if (!decoded)
        return;
    bool ok = false;
    // RepDecal takes the price only when it parses as a number: " 12500.00 " sets 12500, while ""
    // or "N/A" leaves RepDecal untouched.
    const double price = decoded->price.trimmed().toDouble(&ok);
    if (ok && !decoded->price.trimmed().isEmpty())
        set(m_regt, QStringLiteral("RepDecal"), price);
    const QPair<const char*, QString> fills[] = {{"VehMake", decoded->make},
                                                 {"VehFuel", decoded->fuel},
                                                 {"VehYear", decoded->year},
                                                 {"VehBody", decoded->body},
                                                 {"VehModel", decoded->model}};
    // Make, fuel, year, body and model fill only columns that are still blank, so values from the
    // preload map or the lookups win over the decoder's.
    for (const auto& f : fills)
        if (text(m_regt, QString::fromLatin1(f.first)).isEmpty() && !f.second.trimmed().isEmpty())
            set(m_regt, QString::fromLatin1(f.first), f.second.trimmed());
    // Only the type letters P, M and T set VehType, to PA, MC and TK. Any other type leaves
    // VehType as it was.
    const QString type = decoded->vehType.trimmed();
    if (type == QLatin1String("P"))
        set(m_regt, QStringLiteral("VehType"), QStringLiteral("PA"));
    else if (type == QLatin1String("M"))
        set(m_regt, QStringLiteral("VehType"), QStringLiteral("MC"));
    else if (type == QLatin1String("T"))
        set(m_regt, QStringLiteral("VehType"), QStringLiteral("TK"));
}

} // namespace raz
