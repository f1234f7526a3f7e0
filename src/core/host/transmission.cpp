/*
 * Drives the exchanges of the registration and inquiry tables with the host: batch sends of
 * registrations and inquiries, back-outs, reprint notices, fee quotes, inventory actions, customer
 * additions, trim-level searches, document submission and paging through the host's recovery list.
 * Each operation gets the host connection through Connection, which reuses an open one and closes
 * only one it opened. Batch runs rest the tables' controls and engines through RunGuard and show
 * progress only for more than one transaction. Each transaction becomes a TSendResult, and
 * exceptions are caught per transaction. Record changes go through the recordfields setters
 * followed by post.
 */
#include "host/transmission.h"

#include "app/clock.h"
#include "app/progress.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dataset.h"
#include "host/dm_host.h"
#include "host/field_value.h"
#include "host/list_message.h"
#include "host/record_exchange.h"
#include "host/record_fields.h"
#include "host/recovery_list.h"
#include "maintenance/lookup_codes.h"
#include "printing/print_after_transmission.h"
#include <QSet>
#include <optional>

namespace raz {

using namespace recordfields;

namespace {

const QString kRecordNotFound = QStringLiteral("Record not found.");

// The columns of a fee quote.
const char* const kQuoteColumns =
    "Control,PlateTagCode,TitleFee,PrevVehGrossWeight,Own1Character,Own1Type,Plate,EmisInspInd,OwnCounty,Cost,"
    "TradeAmount,VehType,VehMake,VehBody,VehYear,VehWeightOverride,NotaryDate,RepDecal,VehVIN,VehPrevTitleNum,"
    "Lien2Supp,SafetyInspCode,OwnDwellZip";
// The names are split on ',' without trimming, so no blank may follow a comma.
const char* const kRenewalQuoteColumns =
    "Control,PlateTagCode,TitleFee,PrevVehGrossWeight,Own1Character,Own1Type,Plate,EmisInspInd,EmisOdom,"
    "SafetyInspCode,OwnDwellZip,PlateReserved,InsPolicy,InsCo,Lien2Supp";

// The kinds S and SR pick the renewal quote columns and the RENC transaction type.
bool isRenewal(const QString& kind)
{
    return kind == QLatin1String("S") || kind == QLatin1String("SR");
}

// The text a list message carries for a column: the clear text of an
// encrypted column, else the value's text form.
QString listValue(const TDataSet& ds, const QString& name)
{
    // A missing column gives an empty value, so the list still carries the name.
    const TField* f = ds.findField(name);
    if (!f)
        return {};
    // hasOnGetText decides whether the shown text or FieldValue::text of the raw value is sent.
    if (f->hasOnGetText())
        return f->displayText().trimmed();
    return FieldValue::text(f->value()).trimmed();
}

// A run's messages go to the caller's list when it gives one, else to the
// user at once.
void tell(QStringList* messages, const QStringList& lines)
{
    // A caller's list receives the lines even when there are none; without a list, an empty set of
    // lines shows nothing.
    if (messages)
        *messages << lines;
    else if (!lines.isEmpty())
        Prompt::current().error(lines.join(QLatin1Char('\n')));
}

void logError(const QString& text)
{
    // Nothing is logged while ZAZAVizavidivav::exists() is false.
    if (ZAZAVizavidivav::exists())
        app().LogError(text, QStringLiteral("Transmission"));
}

// During a run the tables' controls and engines rest.
class RunGuard {
public:
    // The engines callback is held by reference, so the std::function passed in must outlive the
    // guard; each use here passes the m_engines member.
    RunGuard(TDataSet* a, TDataSet* b, const std::function<void(bool)>& engines) : m_a(a), m_b(b), m_engines(engines)
    {
        if (m_a)
            m_a->disableControls();
        if (m_b)
            m_b->disableControls();
        if (m_engines)
            m_engines(false);
    }
    // Restores in reverse order: the engines first, then b's controls, then a's.
    ~RunGuard()
    {
        if (m_engines)
            m_engines(true);
        if (m_b)
            m_b->enableControls();
        if (m_a)
            m_a->enableControls();
    }

private:
    TDataSet* m_a;
    TDataSet* m_b;
    const std::function<void(bool)>& m_engines;
};

// Posts only in edit state, so it is a no-op after setters that found no column.
void post(TDataSet& ds)
{
    if (ds.inEditMode())
        ds.post();
}

// The progress of a run over several transactions (none for a single one).
class BatchProgress {
public:
    // A run of zero or one transaction gets no progress window; a total above 1 starts one.
    explicit BatchProgress(int total) : m_total(total), m_batch(total > 1)
    {
        if (m_batch)
            Progress::current().start(QStringLiteral("Initializing communication"), total, false);
    }
    bool batch() const { return m_batch; }
    // Before the i-th transaction (from 0).
    void step(int i) const
    {
        if (!m_batch)
            return;
        Progress::current().setText(QStringLiteral("Processing transaction %1 out of %2").arg(i + 1).arg(m_total));
        // The value is i before the i-th send, so the bar shows the transactions done so far, for
        // example 2 of 5 before the third.
        Progress::current().setValue(i);
    }
    // The run ends without sending (abandoned = true) or after the last one.
    void finish(bool abandoned = false) const
    {
        if (!m_batch)
            return;
        // An abandoned run closes the window without filling the bar.
        if (!abandoned)
            Progress::current().setValue(m_total);
        Progress::current().finish();
    }

private:
    int m_total;
    bool m_batch;
};

} // namespace

// Opens the host connection unless it is open; closes it again when it opened it.
class TTransmission::Connection {
public:
    // An already open connection counts as ok and is left open afterwards.
    Connection(TdmHost& host, const TransmissionSettings& s) : m_host(host)
    {
        if (host.isOpen()) {
            m_ok = true;
            return;
        }
        // Open returning 0 counts as success; only a connection this object opened is closed by
        // the destructor.
        m_ok = host.Open(s.cmf, TdmHost::TransactionMode, s.user) == 0;
        m_opened = m_ok;
    }
    ~Connection()
    {
        if (m_opened)
            m_host.Close();
    }
    bool ok() const { return m_ok; }
    // ok(), passing a failure on as the run's message (see tell).
    bool ok(QStringList* messages) const
    {
        if (!m_ok)
            tell(messages, {ConnectionFailed});
        return m_ok;
    }
    // ok(), adding a failure to the caller's list when it gives one (the user is not told).
    bool okQuietly(QStringList* messages) const
    {
        // Unlike ok(messages), a failure with no caller list is not shown to the user.
        if (!m_ok && messages)
            *messages << ConnectionFailed;
        return m_ok;
    }

private:
    TdmHost& m_host;
    bool m_ok = false;
    bool m_opened = false;
};

TTransmission::TTransmission(TdmHost& host, TransmissionSettings settings, TransmissionDialogs& dialogs,
                             TransmissionPrinter& printer)
    : m_host(host), m_settings(std::move(settings)), m_dialogs(dialogs), m_printer(printer)
{
}

bool TTransmission::locate(TDataSet& ds, const QString& key, const QString& value)
{
    // A closed dataset is opened first, so callers need not open the tables.
    if (!ds.active())
        ds.open();
    // Only the record with exactly that key counts; the cursor's record never does.
    const QString wanted = value.trimmed();
    // Both sides are trimmed before the comparison, so a stored "A12 " matches "A12".
    return !wanted.isEmpty() && ds.locate(key, {wanted}) && text(ds, key) == wanted;
}

bool TTransmission::zipInState(const QString& zip, const QString& state)
{
    auto& db = TDatabase::instance();
    const QString table = db.schema(QString::fromLatin1(TDatabase::dbTbls)) + QStringLiteral(".\"zipcodes\"");
    // The zip is first matched exactly; when no row matches, its first five characters are matched
    // as a prefix, so "12345-6789" falls back to ZipCode LIKE '12345%'.
    QVariant found = db.scalar(QStringLiteral("SELECT State FROM %1 WHERE ZipCode = ?").arg(table), {zip.trimmed()});
    if (!found.isValid())
        found = db.scalar(QStringLiteral("SELECT State FROM %1 WHERE ZipCode LIKE ? || '%'").arg(table),
                          {zip.trimmed().left(5)});
    // When no row is found the state is empty, which matches only an empty state code.
    return found.toString().trimmed().compare(state, Qt::CaseInsensitive) == 0;
}

// ---- Registrations ----

bool TTransmission::SendRegistrations(QStringList& controls, QStringList& messages)
{
    // This overload replaces controls with the accepted ones alone, appends every message, and
    // returns true when at least one control was accepted.
    const TSendReport report = SendRegistrations(std::as_const(controls));
    controls = report.accepted();
    messages << report.messages;
    return report.anyAccepted();
}

TSendReport TTransmission::SendRegistrations(const QStringList& controls)
{
    if (!m_regt)
        throw RazError(QStringLiteral("The registration table is not set."));
    TSendReport report;
    // The guard rests both tables for the whole run, including the early return below.
    RunGuard guard(m_regt, m_inquiries, m_engines);
    const BatchProgress progress(int(controls.size()));
    Connection connection(m_host, m_settings);
    // When the host cannot be reached, every control gets Unreachable with the same message, and
    // nothing is located or sent.
    if (!connection.ok()) {
        report.messages << ConnectionFailed;
        for (const QString& control : controls)
            report.results << TSendResult{control, TSendResult::Outcome::Unreachable, {}, {}, {ConnectionFailed}};
        progress.finish(true);
        return report;
    }
    for (int i = 0; i < controls.size(); ++i) {
        // The trimmed control is used for the lookup and the messages, while result.control keeps
        // the caller's form, so TSendReport::accepted gives the numbers as given.
        const QString control = controls.at(i).trimmed();
        progress.step(i);
        TSendResult result;
        result.control = controls.at(i);
        try {
            result.outcome = sendRegistration(control, progress.batch(), result.messages);
        } catch (const std::exception& e) {
            // One transaction's failure does not stop the others.
            if (m_regt->inEditMode())
                m_regt->cancel();
            // Unposted edits are cancelled above so the next transaction starts from a browsing
            // table; the exception text goes to both the log and the result.
            const QString why = QString::fromUtf8(e.what());
            logError(QStringLiteral("Sending %1: %2").arg(control, why));
            result.outcome = TSendResult::Outcome::Failed;
            result.messages << QStringLiteral("Control %1 was not sent: %2").arg(control, why);
        }
        // The status is read only when the cursor still sits on this control; NotFound or a cursor
        // left elsewhere leaves it empty.
        if (result.outcome != TSendResult::Outcome::NotFound && text(*m_regt, QStringLiteral("Control")) == control) {
            result.status = text(*m_regt, QStringLiteral("TransactionStatus"));
            result.statusText = text(*m_regt, QStringLiteral("MOXL1"));
        }
        report.messages << result.messages;
        report.results << result;
    }
    progress.finish();
    return report;
}

namespace {

// Motor-home chassis kinds send the chassis number after owner 2's first name;
// the two fields get their own values back whatever becomes of the exchange.
class MotorHomeFields {
public:
    // While the record is sent, owner 2's first name is joined to the chassis with '-' and the
    // chassis column is cleared; for example "Ann" with chassis "X1" is sent as "Ann-X1".
    explicit MotorHomeFields(TDataSet& regt) : m_regt(regt)
    {
        m_control = text(regt, QStringLiteral("Control"));
        m_own2 = text(regt, QStringLiteral("Own2FirstName"));
        m_chassis = text(regt, QStringLiteral("MotorHomeChassis"));
        set(regt, QStringLiteral("Own2FirstName"), m_own2 + QLatin1Char('-') + m_chassis);
        set(regt, QStringLiteral("MotorHomeChassis"), QString());
    }
    ~MotorHomeFields()
    {
        // Runs on reset after the exchange, and also during unwinding when the exchange throws, so
        // every error is caught and logged rather than let out of the destructor.
        try {
            // What an exchange that broke off left unposted is not kept.
            if (m_regt.inEditMode())
                m_regt.cancel();
            // When the cursor has left the record and the record cannot be found again, the values
            // are not put back.
            if (!m_regt.inEditMode() && text(m_regt, QStringLiteral("Control")) != m_control
                && !m_regt.locate(QStringLiteral("Control"), {m_control}))
                return;
            set(m_regt, QStringLiteral("Own2FirstName"), m_own2);
            set(m_regt, QStringLiteral("MotorHomeChassis"), m_chassis);
            post(m_regt);
        } catch (const std::exception& e) {
            logError(QStringLiteral("Sending %1: the chassis number could not be put back: %2")
                         .arg(m_control, QString::fromUtf8(e.what())));
        }
    }
    MotorHomeFields(const MotorHomeFields&) = delete;
    MotorHomeFields& operator=(const MotorHomeFields&) = delete;

private:
    TDataSet& m_regt;
    QString m_control;
    QString m_own2;
    QString m_chassis;
};

} // namespace

// Checks run in a fixed order before any exchange: the record is found, is not on the recovery
// list, has consent, has an in-state mailing zip and has no future insurance date. A record that
// fails any check is never sent.
TSendResult::Outcome TTransmission::sendRegistration(const QString& control, bool batch, QStringList& messages)
{
    using Outcome = TSendResult::Outcome;
    TDataSet& regt = *m_regt;
    if (!locate(regt, QStringLiteral("Control"), control)) {
        messages << kRecordNotFound;
        return Outcome::NotFound;
    }
    // The recovery file is read afresh for each transaction; with no company path the check is
    // skipped.
    if (!m_settings.companyPath.isEmpty() && TRecoveryList(m_settings.companyPath).contains(control)) {
        // The host may hold it completed already: only a recovery brings it back.
        messages << QStringLiteral("Control %1 is on the recovery list: its answer was lost after it was sent. "
                                   "Recover it with Recover Registration Record; it is not sent again.")
                        .arg(control);
        return Outcome::ToRecover;
    }
    if (!consent(control, batch))
        return Outcome::NotSent;

    const QString zip = text(regt, QStringLiteral("UsrZipcode"));
    // An empty zip skips the check. An out-of-state zip is cleared together with the city and
    // posted, so a later send needs a new address.
    if (!zip.isEmpty() && !zipInState(zip, m_settings.stateCode)) {
        const QString why = QStringLiteral("Mailing Address should be In-State");
        if (!batch)
            Prompt::current().warning(why);
        messages << why;
        set(regt, QStringLiteral("UsrZipcode"), QString());
        set(regt, QStringLiteral("UsrCity"), QString());
        post(regt);
        return Outcome::NotSent;
    }
    const QDate today = Clock::today();
    // Either date after Clock::today() stops the send; a null or missing date passes.
    for (const char* field : {"InsEffDate", "InsExpDate"}) {
        const TField* f = regt.findField(QString::fromLatin1(field));
        if (f && !f->isNull() && f->asDate() > today) {
            const QString why = QStringLiteral("Lien Application Date should not be greater than today");
            if (!batch)
                Prompt::current().warning(why);
            messages << why;
            return Outcome::NotSent;
        }
    }
    // Lookups run only after every check has passed.
    lookUpCustomers(batch);

    const QString kind = text(regt, QStringLiteral("PlateTagCode")).toUpper();
    // Inventory kinds first go through inventoryLoop. A failed reservation or a plate that is
    // given back marks the record Incomplete and counts as Refused.
    if (m_settings.isInventoryKind(kind) && !inventoryLoop(control, batch, messages)) {
        setRegistrationStatus(regt, QStringLiteral("I"), QStringLiteral("Incomplete"));
        post(regt);
        return Outcome::Refused;
    }

    // The optional restores the motor-home fields at the reset below, after the exchange and
    // before LienCheck and printing read the record, or through unwinding when the exchange
    // throws.
    std::optional<MotorHomeFields> motorHome;
    if (isRenewal(kind)) {
        set(regt, QStringLiteral("TransType"), QStringLiteral("RENC"));
    } else if (kind == QLatin1String("MC") || kind == QLatin1String("MU")) {
        set(regt, QStringLiteral("TransType"), QStringLiteral("MAIN"));
        motorHome.emplace(regt);
    } else {
        set(regt, QStringLiteral("TransType"), QStringLiteral("REGT"));
    }
    TRecordExchange exchange(m_host, m_settings);
    const bool accepted = exchange.sendRegistration(regt, &messages);
    motorHome.reset();
    if (accepted) {
        // An accepted send clears a LienCheck of Y, which a successful trim-level search leaves,
        // and then prints the documents.
        if (text(regt, QStringLiteral("LienCheck")) == QLatin1String("Y")) {
            set(regt, QStringLiteral("LienCheck"), QString());
            post(regt);
        }
        printDocuments(batch);
    } else if (exchange.lastResult() == TdmHost::Lost) {
        putOnRecoveryList(control, messages);
        return Outcome::ReplyLost;
    } else if (text(regt, QStringLiteral("LienCheck")) == QLatin1String("X")) {
        TrimLevelSearch(&messages);
    }
    // The status letter T decides Accepted, not the exchange's return value; otherwise a reply or
    // a message counts as Refused and anything else as Failed.
    if (text(regt, QStringLiteral("TransactionStatus")) == QLatin1String("T"))
        return Outcome::Accepted;
    switch (exchange.lastResult()) {
    case TdmHost::Reply:
    case TdmHost::Message:
        return Outcome::Refused;
    default:
        return Outcome::Failed;
    }
}

void TTransmission::putOnRecoveryList(const QString& control, QStringList& messages)
{
    messages << QStringLiteral("No answer came back for control %1 after it was sent; the host may have completed it. "
                               "It is on the recovery list: recover it with Recover Registration Record instead of "
                               "sending it again.")
                    .arg(control);
    // A failure to add the control is reported in messages and logged, never thrown, so the run
    // goes on and this control still returns ReplyLost.
    try {
        if (m_settings.companyPath.isEmpty())
            throw RazError(QStringLiteral("No company is active."));
        // add writes the file at once.
        TRecoveryList(m_settings.companyPath).add(control);
    } catch (const RazError& e) {
        messages << QStringLiteral("Control %1 could not be put on the recovery list: %2").arg(control, e.text());
        logError(messages.last());
    }
}

bool TTransmission::consent(const QString& control, bool batch)
{
    TDataSet& regt = *m_regt;
    // The stored answer is Y or N in Lien2Chg.
    const QString answer = text(regt, QStringLiteral("Lien2Chg")).toUpper();
    // For a plate type that needs no consent, any old answer is cleared and the send goes ahead.
    if (!LookupCodes::plateTypeNeedsConsent(text(regt, QStringLiteral("PrevVehGrossWeight")))) {
        if (!answer.isEmpty()) {
            set(regt, QStringLiteral("Lien2Chg"), QString());
            post(regt);
        }
        return true;
    }
    if (batch) {
        // Nobody to ask: an answer the owner gave before stands; none drops the entry.
        return answer == QLatin1String("Y") || answer == QLatin1String("N");
    }
    // When the dialog gives no value the entry is NotSent; a yes or no is stored and posted before
    // sending.
    const std::optional<bool> given = m_dialogs.specialPlateConsent(control);
    if (!given)
        return false;
    set(regt, QStringLiteral("Lien2Chg"), *given ? QStringLiteral("Y") : QStringLiteral("N"));
    post(regt);
    return true;
}

void TTransmission::lookUpCustomers(bool batch)
{
    // Without a customer lookup object, no lookups run.
    if (!m_customers)
        return;
    TDataSet& regt = *m_regt;
    // The owner types C and D count as business.
    const auto business = [&](const char* type) {
        const QString t = text(regt, QString::fromLatin1(type));
        return t == QLatin1String("C") || t == QLatin1String("D");
    };
    const auto filled = [&](const char* name) { return !display(regt, QString::fromLatin1(name)).isEmpty(); };
    const QString kind = text(regt, QStringLiteral("PlateTagCode")).toUpper();
    // Each lookup needs a business type, name and zip filled and no id yet; the number is passed
    // to lookUp unchanged.
    if (business("Own1Type") && filled("Own1Character") && filled("OwnZip") && !filled("Own1Id")
        && kind != QLatin1String("MC"))
        m_customers->lookUp(regt, 0, batch);
    if (business("Own2Type") && filled("Own2Character") && filled("Lien2MiddleName") && !filled("Own2Id"))
        m_customers->lookUp(regt, 1, batch);
    if (business("LeaseNameType") && filled("Lease1Character") && filled("LeaseZip") && !filled("Lease2Character"))
        m_customers->lookUp(regt, 2, batch);
    // An individual owner 1 with lessee details filled, on an MU kind, gets its own lookup.
    if (text(regt, QStringLiteral("Own1Type")) == QLatin1String("I") && filled("Lease1Character")
        && filled("LeaseMiddleName") && !filled("Own1Id") && kind == QLatin1String("MU"))
        m_customers->lookUp(regt, 9, batch);
}

// Sends PRLM until the user keeps the plate or a send or inventory action fails; a batch run takes
// the first accepted answer without asking.
bool TTransmission::inventoryLoop(const QString& control, bool batch, QStringList& messages)
{
    TDataSet& regt = *m_regt;
    TRecordExchange exchange(m_host, m_settings);
    for (;;) {
        set(regt, QStringLiteral("TransType"), QStringLiteral("PRLM"));
        QStringList hostMessages;
        // A refused send passes its host messages on; after an accepted one they appear only in
        // the dialog.
        if (!exchange.sendRegistration(regt, &hostMessages)) {
            messages << hostMessages;
            return false;
        }
        if (batch)
            return true;
        TransmissionDialogs::InventoryConfirmation info;
        info.control = control;
        info.plate = text(regt, QStringLiteral("Plate"));
        info.transactionId = text(regt, QStringLiteral("TradeTitle"));
        info.expires = display(regt, QStringLiteral("PlateExpDate"));
        info.plateKind = text(regt, QStringLiteral("PlateTagCode"));
        info.messages = hostMessages;
        // The answer A keeps the plate. An empty answer gives the plate back with SA and ends the
        // loop. Any other answer is sent as an inventory action, the plate is cleared, and PRLM is
        // sent again.
        const QString action = m_dialogs.inventoryConfirmation(info).trimmed().toUpper();
        if (action == QLatin1String("A"))
            return true;
        const QString plate = text(regt, QStringLiteral("Plate"));
        const QString plateType = text(regt, QStringLiteral("PrevVehEmptyWeight"));
        if (action.isEmpty()) {
            // The plate goes back to the inventory; the record no longer names it.
            if (InventoryAction(control, QStringLiteral("SA"), plate, plateType, &messages)) {
                set(regt, QStringLiteral("Plate"), QString());
                post(regt);
            }
            // Giving the plate back returns false even when the action succeeded, so the caller
            // marks the record Incomplete.
            return false;
        }
        if (!InventoryAction(control, action, plate, plateType, &messages))
            return false;
        set(regt, QStringLiteral("Plate"), QString());
        post(regt);
    }
}

void TTransmission::printDocuments(bool batch)
{
    AfterTransmissionOptions options;
    options.pullTicketPrint = m_settings.pullTicket;
    // Company kind D gives inventory mode D; every other kind gives C.
    options.inventoryMode = m_settings.companyKind == QLatin1String("D") ? QLatin1Char('D') : QLatin1Char('C');
    // NotPrinted is handed to the print step as a callback taking no arguments.
    PrintAfterTransmission(TransmittedRegistration::from(*m_regt), batch, m_printer, [this] { return NotPrinted(); },
                           options);
}

// The status and description are saved first so a refusal can restore them, and TransType goes
// back to REGT in either case.
bool TTransmission::NotPrinted(QStringList* messages)
{
    if (!m_regt)
        return false;
    TDataSet& regt = *m_regt;
    Connection connection(m_host, m_settings);
    if (!connection.ok(messages))
        return false;
    const QString status = text(regt, QStringLiteral("TransactionStatus"));
    const QString description = text(regt, QStringLiteral("MOXL1"));
    set(regt, QStringLiteral("TransType"), QStringLiteral("PNDR"));
    set(regt, QStringLiteral("Version"), m_settings.version);
    // Posting before the exchange stores PNDR and the version in the record that is sent.
    post(regt);
    QStringList lines;
    TRecordExchange exchange(m_host, m_settings);
    const bool accepted = exchange.sendRegistration(regt, &lines);
    // A refused reprint leaves the completed transaction as it was.
    if (!accepted)
        setRegistrationStatus(regt, status, description);
    set(regt, QStringLiteral("TransType"), QStringLiteral("REGT"));
    post(regt);
    if (!accepted)
        tell(messages, lines);
    return accepted;
}

// ---- Back-out ----

bool TTransmission::BackOut(const QString& control, QStringList* messages)
{
    if (!m_regt)
        return false;
    TDataSet& regt = *m_regt;
    if (!locate(regt, QStringLiteral("Control"), control)) {
        tell(messages, {kRecordNotFound});
        return false;
    }
    const QString kind = text(regt, QStringLiteral("PlateTagCode")).toUpper();
    // The kind counts as warehouse when its TRANSTYPE lookup flag 3 contains W; together with the
    // dialog's disposition, this chooses BACR or BACK.
    const bool warehouse = LookupCodes::flag(QStringLiteral("TRANSTYPE"), kind, 3).contains(QLatin1Char('W'));
    const TransmissionDialogs::BackoutChoice choice = m_dialogs.backoutChoice(control, warehouse);
    // Only dispositions 0 and 1 go on; any other value stops before the connection is opened.
    if (choice.disposition != 0 && choice.disposition != 1)
        return false;
    RunGuard guard(m_regt, nullptr, m_engines);
    Connection connection(m_host, m_settings);
    if (!connection.ok(messages))
        return false;
    // For example, a warehouse kind with disposition 0 sends BACR, while disposition 1 or any
    // other kind sends BACK.
    const QString transType = warehouse && choice.disposition == 0 ? QStringLiteral("BACR") : QStringLiteral("BACK");
    // Section9 is kept so that a refused back-out can restore it instead of keeping the dialog's
    // text.
    const QString oldSection9 = text(regt, QStringLiteral("Section9"));
    set(regt, QStringLiteral("TransType"), transType);
    set(regt, QStringLiteral("Version"), m_settings.version);
    set(regt, QStringLiteral("Section9"), choice.text);
    set(regt, QStringLiteral("TradeCond"), choice.reason);
    post(regt);
    QStringList lines;
    TRecordExchange exchange(m_host, m_settings);
    const bool accepted = exchange.sendRegistration(regt, &lines);
    if (accepted) {
        m_printer.printDocument(control, 13);
        // A kind whose text plus "*" occurs in the pattern list, such as N or WR, has its plate
        // cleared.
        if (QStringLiteral("N*,L*,WR*,SR*").contains(kind + QLatin1Char('*')))
            set(regt, QStringLiteral("Plate"), QString());
        // The back-out's Section9 and the time, location and exemption columns are cleared, and
        // TransType goes back to RENC for renewals, PRLM for companies of kind D and REGT
        // otherwise.
        for (const char* f : {"Section9", "Own1TimeAddress1", "Own1TimeZip", "Own1TimeCity", "Own1TimeState",
                              "OwnLocAddress1", "OwnLocCity", "OwnLocZip", "OwnExempt"})
            set(regt, QString::fromLatin1(f), QString());
        set(regt, QStringLiteral("TransType"),
            isRenewal(kind)                                 ? QStringLiteral("RENC")
            : m_settings.companyKind == QLatin1String("D") ? QStringLiteral("PRLM")
                                                            : QStringLiteral("REGT"));
    } else {
        set(regt, QStringLiteral("Section9"), oldSection9);
        set(regt, QStringLiteral("TradeCond"), QString());
    }
    // Posted in both branches, so a refusal writes back the old Section9 and clears TradeCond.
    post(regt);
    // An accepted back-out's lines are for a caller that keeps them.
    if (messages || !accepted)
        tell(messages, lines);
    return accepted;
}

// ---- List messages ----

bool TTransmission::FeeInquiry(const QString& control, QStringList* messages, bool* accepted)
{
    // accepted is reset first so it reads false on every early return.
    if (accepted)
        *accepted = false;
    if (!m_regt)
        return false;
    TDataSet& regt = *m_regt;
    Connection connection(m_host, m_settings);
    // The connection is checked before the record is located, so an unreachable host reports
    // ConnectionFailed even for an unknown control.
    if (!connection.ok(messages))
        return false;
    if (!locate(regt, QStringLiteral("Control"), control)) {
        if (messages)
            *messages << kRecordNotFound;
        return false;
    }
    NameValueList list = TListMessage::header(m_settings, TListMessage::Registration, QStringLiteral("FINQ"));
    list.setValue(QStringLiteral("MOXLevel"), QStringLiteral("3"));
    const QString kind = text(regt, QStringLiteral("PlateTagCode")).toUpper();
    // Every quote column is set, a missing one as empty, from the renewal list or the full list
    // according to the kind.
    for (const QString& column : QString::fromLatin1(isRenewal(kind) ? kRenewalQuoteColumns : kQuoteColumns)
                                     .split(QLatin1Char(',')))
        list.setValue(column, listValue(regt, column));
    const TListMessage::Result r = TListMessage::send(m_host, list, 0, messages);
    // Only an accepted reply writes the quote back: Section9 as sent, and EFTAmount parsed as
    // currency.
    if (r.exchange == TdmHost::Reply && r.accepted) {
        set(regt, QStringLiteral("Section9"), list.value(QStringLiteral("Section9")));
        QVariant total;
        QString error;
        // The parse error text is not used.
        FieldValue::fromText(list.value(QStringLiteral("EFTAmount")), ParseRecord::FieldType::Currency, &total, &error);
        set(regt, QStringLiteral("EFTAmount"), total);
        post(regt);
        if (accepted)
            *accepted = true;
        return true;
    }
    // When the answer asks for the trim level, LienCheck is set to X and a search runs at once; a
    // successful search turns it into Y.
    if (r.trimLevel) {
        set(regt, QStringLiteral("LienCheck"), QStringLiteral("X"));
        post(regt);
        TrimLevelSearch(messages);
    }
    // A refusal is an answer too; only a failed exchange is not.
    return r.exchange == TdmHost::Reply;
}

bool TTransmission::InventoryAction(const QString& control, const QString& action, const QString& serial,
                                    const QString& plateType, QStringList* messages)
{
    // A connection failure goes only into the caller's list and is never shown to the user.
    Connection connection(m_host, m_settings);
    if (!connection.okQuietly(messages))
        return false;
    NameValueList list = TListMessage::header(m_settings, TListMessage::Inventory, QStringLiteral("INVA"));
    list.setValue(QStringLiteral("Control"), control);
    list.setValue(QStringLiteral("Location"), m_settings.locationCode);
    list.setValue(QStringLiteral("Action1"), action);
    list.setValue(QStringLiteral("Type1"), plateType);
    list.setValue(QStringLiteral("Serial1"), serial);
    // The result is the list message's accepted flag alone.
    return TListMessage::send(m_host, list, 5, messages).accepted;
}

bool TTransmission::AddCustomer(TDataSet& addCo, QStringList* messages)
{
    Connection connection(m_host, m_settings);
    if (!connection.okQuietly(messages))
        return false;
    NameValueList list = TListMessage::header(m_settings, TListMessage::Registration, QStringLiteral("MAIN"));
    list.setValue(QStringLiteral("MOXLevel"), QStringLiteral("3"));
    list.setValue(QStringLiteral("PlateTagCode"), QStringLiteral("AC"));
    // Every column of addCo is sent under its own name, and RegCertFee is then overwritten with
    // NA.
    for (int i = 0; i < addCo.fieldCount(); ++i) {
        const QString name = addCo.field(i)->fieldName();
        list.setValue(name, listValue(addCo, name));
    }
    list.setValue(QStringLiteral("RegCertFee"), QStringLiteral("NA"));
    const TListMessage::Result r = TListMessage::send(m_host, list, 1, messages);
    // Only an accepted reply writes the host's RegCertFee back into addCo.
    if (r.exchange != TdmHost::Reply || !r.accepted)
        return false;
    set(addCo, QStringLiteral("RegCertFee"), list.value(QStringLiteral("RegCertFee")));
    post(addCo);
    return true;
}

bool TTransmission::TrimLevelSearch(QStringList* messages)
{
    if (!m_regt)
        return false;
    TDataSet& regt = *m_regt;
    Connection connection(m_host, m_settings);
    // A connection failure here is not reported; it only returns false.
    if (!connection.ok())
        return false;
    const QString control = text(regt, QStringLiteral("Control"));
    NameValueList list;
    list.setValue(QStringLiteral("StateCode"), m_settings.stateCode + TListMessage::NameSearch);
    list.setValue(QStringLiteral("CompCode"), m_settings.cmf);
    list.setValue(QStringLiteral("UserId"), m_settings.user);
    list.setValue(QStringLiteral("TranType"), QStringLiteral("NINQ"));
    list.setValue(QStringLiteral("Version"), m_settings.version);
    list.setValue(QStringLiteral("VINReq"), text(regt, QStringLiteral("VehVIN")));
    // PlateReq carries the vehicle year in this request.
    list.setValue(QStringLiteral("PlateReq"), text(regt, QStringLiteral("VehYear")));
    list.setValue(QStringLiteral("Requestor"), control);
    QString failure;
    const int result = m_host.listExchange(list, 3, &failure);
    // Success needs a Reply whose Status starts with 0; otherwise the exchange failure and any of
    // Msg1 to Msg10 are passed on.
    if (result != TdmHost::Reply || !list.value(QStringLiteral("Status")).trimmed().startsWith(QLatin1Char('0'))) {
        QStringList lines;
        if (result != TdmHost::Reply && !failure.isEmpty())
            lines << failure;
        for (int i = 1; i <= 10; ++i)
            if (const QString m = list.value(QStringLiteral("Msg%1").arg(i)).trimmed(); !m.isEmpty())
                lines << m;
        tell(messages, lines);
        return false;
    }
    // A missing or non-numeric NumOwners1 gives 0, so only the old rows are deleted; a count above
    // ten is capped at ten.
    const int count = list.value(QStringLiteral("NumOwners1")).trimmed().toInt();
    auto& db = TDatabase::instance();
    const QString table = db.schema(QString::fromLatin1(TDatabase::dbData)) + QStringLiteral(".\"TrimLevels\"");
    // A database error is shown to the user directly, even when the caller gave a message list,
    // and LienCheck stays as it was.
    try {
        // A new search replaces the levels an earlier one found for the control number.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Control = ?").arg(table), {control});
        for (int i = 1; i <= count && i <= 10; ++i) {
            const QString n = QString::number(i);
            const QString description = list.value(QStringLiteral("LastName") + n) + list.value(QStringLiteral("CustNumber") + n)
                + list.value(QStringLiteral("CustID") + n) + list.value(QStringLiteral("Suite") + n);
            // Each ID is the table's current maximum plus one, read again for every row, so an
            // empty table starts at 1.
            const qint64 id = db.scalar(QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM %1").arg(table)).toLongLong();
            db.exec(QStringLiteral("INSERT INTO %1(Control, ValID, TrimDesc, ID) VALUES(?, ?, ?, ?)").arg(table),
                    {control, list.value(QStringLiteral("ValID") + n), description, id});
        }
    } catch (const RazError& e) {
        Prompt::current().error(QStringLiteral("There was an error Inserting record.%1%2").arg(QStringLiteral("\n"), e.text()));
        return false;
    }
    set(regt, QStringLiteral("LienCheck"), QStringLiteral("Y"));
    // Y marks a finished search, and sendRegistration clears it after an accepted send.
    post(regt);
    return true;
}

// Empties regtComm, fills one DOCU record and exchanges it with the codec in document-submission
// mode. The answer is Pass, Failed with the host messages appended for status 1, or a service-down
// text for status 2.
QString TTransmission::DocumentSubmission(const QString& control, int documents, TDataSet& regtComm)
{
    if (!regtComm.active())
        regtComm.open();
    // Every earlier row is removed so that only the record appended below is exchanged.
    while (!regtComm.isEmpty()) {
        regtComm.first();
        regtComm.remove();
    }
    // The document count is carried in LeaseNames.
    regtComm.append();
    set(regtComm, QStringLiteral("StateCode"), m_settings.stateCode + TListMessage::Registration);
    set(regtComm, QStringLiteral("CompanyCode"), m_settings.cmf);
    set(regtComm, QStringLiteral("UserId"), m_settings.user);
    set(regtComm, QStringLiteral("TransType"), QStringLiteral("DOCU"));
    set(regtComm, QStringLiteral("Version"), m_settings.version);
    set(regtComm, QStringLiteral("Control"), control);
    set(regtComm, QStringLiteral("LeaseNames"), documents);
    post(regtComm);

    // The result stays Failed when the connection cannot be opened or the exchange is not a Reply.
    QString result = QStringLiteral("Failed");
    {
        Connection connection(m_host, m_settings);
        if (connection.ok()) {
            // Document-submission mode is switched off again on both the normal and the exception
            // path, so it does not carry over to later exchanges.
            m_host.codec().setDocumentSubmission(true);
            QString message;
            int exchanged = TdmHost::Failed;
            try {
                exchanged = m_host.recordExchange(regtComm, 0, nullptr, &message);
            } catch (...) {
                m_host.codec().setDocumentSubmission(false);
                throw;
            }
            m_host.codec().setDocumentSubmission(false);
            // Anything but a Reply leaves the status empty, so the result stays Failed.
            const QString status = exchanged == TdmHost::Reply ? text(regtComm, QStringLiteral("TransStat")) : QString();
            if (status == QLatin1String("0")) {
                result = QStringLiteral("Pass");
            } else if (status == QLatin1String("1")) {
                for (int i = 1; i <= 10; ++i)
                    if (const QString m = text(regtComm, QStringLiteral("Msg%1").arg(i)); !m.isEmpty())
                        result += QLatin1Char('\n') + m;
            } else if (status == QLatin1String("2")) {
                result = QStringLiteral("RUZ service is down");
            }
        }
    }
    // Only the counts 1 and 3 mark the registration, with SAVED for 1 and UPLOADED for 3; any
    // other passing count changes nothing.
    if (result == QLatin1String("Pass") && m_regt && (documents == 1 || documents == 3)
        && locate(*m_regt, QStringLiteral("Control"), control)) {
        set(*m_regt, QStringLiteral("MOX4"), documents == 1 ? QStringLiteral("SAVED") : QStringLiteral("UPLOADED"));
        set(*m_regt, QStringLiteral("LeaseNames"), documents);
        post(*m_regt);
        Prompt::current().information(documents == 1 ? QStringLiteral("Images has been saved successfully")
                                                     : QStringLiteral("Images has been uploaded successfully"));
    } else if (result != QLatin1String("Pass")) {
        // Any result but Pass, including Failed with host messages appended, is shown as an error
        // and also returned.
        Prompt::current().error(result);
    }
    return result;
}

// Pages through the host's recovery list, sending each page's continuation key back in RegCertFee
// and appending the control numbers of every page to list.
bool TTransmission::RecoveryList(const QString& kind, QStringList& list, bool showMessages, const QDate& from,
                                 const QDate& to)
{
    QString key;
    QSet<QString> seen;
    QString failure;
    for (;;) {
        // A fresh request is built for each page, so only the key changes between pages.
        NameValueList request = TListMessage::header(m_settings, TListMessage::RecoveryList, QStringLiteral("RLST"));
        request.setValue(QStringLiteral("RegCertFee"), key);
        request.setValue(QStringLiteral("MOXLevel"), QStringLiteral("3"));
        request.setValue(QStringLiteral("ReqTransType"), kind);
        if (from.isValid())
            request.setValue(QStringLiteral("FromDate"), from.toString(QStringLiteral("yyyyMMdd")));
        if (to.isValid())
            request.setValue(QStringLiteral("ToDate"), to.toString(QStringLiteral("yyyyMMdd")));
        QString message;
        if (m_host.listExchange(request, 4, &message) != TdmHost::Reply) {
            failure = message;
            break;
        }
        const QString status = request.value(QStringLiteral("TransStat")).trimmed();
        const QString first = status.left(1);
        // A status starting with 3 ends the run as a success without reading a page.
        if (first == QLatin1String("3"))
            return true;
        // Only statuses starting with 0, the last page, and 4, more to come, carry a page; any
        // other status fails with its text and the host's messages.
        if (first != QLatin1String("0") && first != QLatin1String("4")) {
            failure = TListMessage::statusText(status);
            for (int i = 1; i <= 10; ++i)
                if (const QString m = request.value(QStringLiteral("Msg%1").arg(i)).trimmed(); !m.isEmpty())
                    failure += QLatin1Char('\n') + m;
            break;
        }
        const QString next = request.value(QStringLiteral("RegCertFee")).trimmed();
        // A host that hands back a key it gave before sends a page again, and
        // would be asked for the same pages for ever.
        if (first == QLatin1String("4") && seen.contains(next)) {
            failure = QStringLiteral("The host sent the continuation key %1 again; the recovery list is incomplete.").arg(next);
            break;
        }
        const QString blob = request.value(QStringLiteral("ControlBlob"));
        // ControlBlob holds fixed 8-character slots, at most 255. A slot starting with * ends the
        // page and blank slots are skipped, so "A1234567B7654321*" gives A1234567 and B7654321.
        for (int i = 0; i < 255 && i * 8 < blob.size(); ++i) {
            const QString chunk = blob.mid(i * 8, 8);
            if (chunk.startsWith(QLatin1Char('*')))
                break;
            if (!chunk.trimmed().isEmpty())
                list << chunk.trimmed();
        }
        if (first == QLatin1String("0"))
            return true;
        // A continuation key that is not a positive number, including an empty one, ends the
        // paging as a success.
        if (next.toLongLong() <= 0)
            return true;
        seen.insert(next);
        key = next;
    }
    // The failure is shown when showMessages is set and logged otherwise; either way false is
    // returned, and list keeps the controls read so far.
    if (showMessages)
        Prompt::current().warning(failure);
    else if (ZAZAVizavidivav::exists())
        app().LogError(failure, QStringLiteral("Recovery Process"));
    return false;
}

// ---- Inquiries ----

bool TTransmission::SendInquiries(QStringList& references, QStringList& messages)
{
    // Unlike the registration overload, success here means the run produced no message at all.
    const TSendReport report = SendInquiries(std::as_const(references));
    references = report.accepted();
    messages << report.messages;
    return report.messages.isEmpty();
}

TSendReport TTransmission::SendInquiries(const QStringList& references)
{
    if (!m_inquiries)
        throw RazError(QStringLiteral("The inquiry table is not set."));
    TDataSet& inquiries = *m_inquiries;
    RunGuard guard(m_regt, m_inquiries, m_engines);
    TSendReport report;
    // Each accepted reference is paired with whether its PlateReq has at least two characters, and
    // that flag is passed to printInquiry.
    QList<QPair<QString, bool>> accepted; // reference, noted
    {
        const BatchProgress progress(int(references.size()));
        Connection connection(m_host, m_settings);
        if (!connection.ok()) {
            report.messages << ConnectionFailed;
            for (const QString& reference : references)
                report.results << TSendResult{reference, TSendResult::Outcome::Unreachable, {}, {}, {ConnectionFailed}};
            progress.finish(true);
            return report;
        }
        for (int i = 0; i < references.size(); ++i) {
            const QString reference = references.at(i).trimmed();
            progress.step(i);
            TSendResult result;
            result.control = references.at(i);
            try {
                result.outcome = sendInquiry(reference, progress.batch(), result.messages);
                if (result.accepted())
                    accepted << qMakePair(references.at(i), text(inquiries, QStringLiteral("PlateReq")).size() >= 2);
            } catch (const std::exception& e) {
                if (inquiries.inEditMode())
                    inquiries.cancel();
                const QString why = QString::fromUtf8(e.what());
                logError(QStringLiteral("Sending inquiry %1: %2").arg(reference, why));
                result.outcome = TSendResult::Outcome::Failed;
                // The reference is right-aligned in ten characters before " : ".
                result.messages << QStringLiteral("%1 : %2").arg(reference, 10).arg(why);
            }
            // The cursor is moved back to the reference when it sits elsewhere, so the status
            // belongs to this inquiry.
            if (result.outcome != TSendResult::Outcome::NotFound
                && (text(inquiries, QStringLiteral("Reference")) == reference
                    || locate(inquiries, QStringLiteral("Reference"), reference))) {
                result.status = text(inquiries, QStringLiteral("TransStat"));
                result.statusText = text(inquiries, QStringLiteral("MOXL1"));
            }
            report.messages << result.messages;
            report.results << result;
        }
        progress.finish();
    }
    // Printing runs after the connection has closed and the progress has finished, but still under
    // the guard.
    for (const auto& a : std::as_const(accepted))
        m_printer.printInquiry(a.first, a.second);
    return report;
}

TSendResult::Outcome TTransmission::sendInquiry(const QString& reference, bool batch, QStringList& messages)
{
    using Outcome = TSendResult::Outcome;
    TDataSet& inquiries = *m_inquiries;
    if (!locate(inquiries, QStringLiteral("Reference"), reference)) {
        messages << QStringLiteral("%1 : %2").arg(reference, 10).arg(kRecordNotFound);
        return Outcome::NotFound;
    }
    // A lessor of type C with OwnDL1 and DecalYearNum filled but no Lien4Status gets a customer
    // lookup before sending.
    if (m_customers && text(inquiries, QStringLiteral("LsrNameType")) == QLatin1String("C")
        && !display(inquiries, QStringLiteral("OwnDL1")).isEmpty()
        && !text(inquiries, QStringLiteral("DecalYearNum")).isEmpty()
        && display(inquiries, QStringLiteral("Lien4Status")).isEmpty())
        m_customers->lookUp(inquiries, 5, batch);
    TRecordExchange exchange(m_host, m_settings);
    // A failed exchange that still got a reply or a message counts as Refused and anything else as
    // Failed; in both cases the transfer does not run.
    if (!exchange.sendInquiry(inquiries, &messages))
        return exchange.lastResult() == TdmHost::Reply || exchange.lastResult() == TdmHost::Message ? Outcome::Refused
                                                                                                    : Outcome::Failed;
    // The transfer callback runs only for accepted inquiries.
    if (m_transfer)
        m_transfer(reference);
    // The transfer may have moved the cursor.
    if (text(inquiries, QStringLiteral("Reference")) != reference)
        locate(inquiries, QStringLiteral("Reference"), reference);
    return Outcome::Accepted;
}

} // namespace raz
