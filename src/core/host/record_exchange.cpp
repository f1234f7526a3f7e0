/*
 * Sends a registration or an inquiry dataset to the host through TdmHost::recordExchange,
 * preparing fields before the exchange and setting status and copying fields after it. Each send
 * clears the previous host answer, posts the dataset, and counts it as accepted only when the
 * result is Reply and TransStat starts with "0". Host messages from Msg1 to Msg10 are appended to
 * the caller's list, and so is the exchange's own message when the host gave no Reply or Message.
 * The result of the last exchange stays in m_lastResult.
 */
#include "host/record_exchange.h"

#include "data/dataset.h"
#include "host/dm_host.h"
#include "host/record_fields.h"
#include "maintenance/lookup_codes.h"

namespace raz {

using namespace recordfields;

namespace {

// Pairs of Section9 item name and dataset field: mailingItems writes the items from the fields,
// and an accepted registration reads them back into the fields.
const char* const kMailing[][2] = {{"SMName", "UsrAddress1"},  {"SMAddress1", "UsrAddress2"}, {"SMCity", "UsrCity"},
                                   {"SMState", "UsrState"},    {"SMZip", "UsrZipcode"}};

// Where the owner's address is copied for the one-time mailing address.
const char* const kRememberedAddress[][2] = {{"OwnAddress1", "Own1TimeAddress1"}, {"OwnDwellAddress1", "OwnLocAddress1"},
                                             {"OwnZip", "Own1TimeZip"},         {"OwnCity", "Own1TimeCity"},
                                             {"OwnState", "Own1TimeState"},     {"OwnCounty", "OwnLocCity"}};

// Empties the fields the host answers in, so the status and messages read after the exchange come
// only from this send.
void clearHostAnswer(TDataSet& ds)
{
    set(ds, QStringLiteral("TransStat"), QString());
    set(ds, QStringLiteral("DMVDate"), QVariant());
    for (int i = 1; i <= 10; ++i)
        set(ds, QStringLiteral("Msg%1").arg(i), QString());
}

// Does nothing for a null list and skips empty Msg fields. A non-null reference is right-aligned
// to width 10, so "AB12" gives "      AB12 : text".
void collectMessages(const TDataSet& ds, QStringList* messages, const QString& reference)
{
    if (!messages)
        return;
    for (int i = 1; i <= 10; ++i) {
        const QString m = text(ds, QStringLiteral("Msg%1").arg(i));
        if (m.isEmpty())
            continue;
        *messages << (reference.isNull() ? m : QStringLiteral("%1 : %2").arg(reference, 10).arg(m));
    }
}

// The dataset is posted only while it is in edit mode.
void post(TDataSet& ds)
{
    if (ds.inEditMode())
        ds.post();
}

} // namespace

TRecordExchange::TRecordExchange(TdmHost& host, const TransmissionSettings& settings)
    : m_host(host), m_settings(settings)
{
}

// Only non-empty fields are listed, so UsrCity "Miami" and UsrZipcode "33101" give
// "SMCity=Miami|SMZip=33101", and no filled field gives an empty string.
QString TRecordExchange::mailingItems(const TDataSet& regt)
{
    QStringList items;
    for (const auto& m : kMailing) {
        const QString v = text(regt, QString::fromLatin1(m[1]));
        if (!v.isEmpty())
            items << QStringLiteral("%1=%2").arg(QLatin1String(m[0]), v);
    }
    return items.join(QLatin1Char('|'));
}

bool TRecordExchange::sendRegistration(TDataSet& regt, QStringList* messages)
{
    const QString transType = text(regt, QStringLiteral("TransType")).toUpper();
    // Any transaction type starting with "BAC", in any case, counts as a back-out.
    const bool backOut = transType.startsWith(QLatin1String("BAC"));
    const QString kind = text(regt, QStringLiteral("PlateTagCode")).toUpper();

    // Before sending.
    set(regt, QStringLiteral("Version"), m_settings.version);
    clearHostAnswer(regt);
    set(regt, QStringLiteral("OwnChg2"), m_settings.companyKind);
    // A back-out or a reprint names the plate the transaction was issued.
    if (!backOut && transType != QLatin1String("PNDR")
        && (m_settings.companyKind == QLatin1String("C") || transType == QLatin1String("PRLM")) && !kind.isEmpty()
        && QStringLiteral("N*,L*,WR*,SR*").contains(kind + QLatin1Char('*')))
        set(regt, QStringLiteral("Plate"), QString());
    // PNDR and back-out sends keep their Section9, TradeCond and OwnChg1 as they are.
    if (transType != QLatin1String("PNDR") && !backOut) {
        set(regt, QStringLiteral("Section9"), mailingItems(regt));
        set(regt, QStringLiteral("TradeCond"), QString());
        set(regt, QStringLiteral("OwnChg1"), QString());
    }
    const QString station = text(regt, QStringLiteral("EmisStationNum"));
    // Keeps only the text before the first slash: "1234/5" becomes "1234".
    if (station.contains(QLatin1Char('/')))
        set(regt, QStringLiteral("EmisStationNum"), station.section(QLatin1Char('/'), 0, 0));
    post(regt);
    // Owner fields are captured before the exchange. Their order matches the rows of
    // kRememberedAddress, so index i is restored into row i's second name.
    QStringList remembered;
    for (const auto& a : kRememberedAddress)
        remembered << text(regt, QString::fromLatin1(a[0]));

    QString message;
    m_lastResult = m_host.recordExchange(regt, 0, nullptr, &message);
    // A Message result or a reply with any other status is a refusal.
    const bool accepted = m_lastResult == TdmHost::Reply && text(regt, QStringLiteral("TransStat")).startsWith(QLatin1Char('0'));
    if (accepted) {
        // The status is inverted for a back-out: an accepted back-out marks the registration
        // Incomplete, and a refused one leaves it Completed.
        if (backOut) {
            setRegistrationStatus(regt, QStringLiteral("I"), QStringLiteral("Incomplete"));
        } else {
            setRegistrationStatus(regt, QStringLiteral("T"), QStringLiteral("Completed"));
            // The dealer's own tax amount goes with the host's fee 4 (once: a back-out's
            // answer leaves the fees as they were).
            const double extra = amount(regt, QStringLiteral("Lien1MiddleName"));
            // The extra amount is added on top of the host's Fee4, for example 12.50 plus 3.00
            // gives 15.50. A zero amount leaves Fee4 alone.
            if (extra != 0.0)
                set(regt, QStringLiteral("Fee4"), amount(regt, QStringLiteral("Fee4")) + extra);
        }
        set(regt, QStringLiteral("MOXL5"), LookupCodes::description(QStringLiteral("TRANSTYPES"), kind));
        const QString section9 = text(regt, QStringLiteral("Section9"));
        // LeaseName is filled from RegCombinedName only when it is empty. Mailing fields are
        // overwritten only by non-empty Section9 items.
        if (text(regt, QStringLiteral("LeaseName")).isEmpty())
            set(regt, QStringLiteral("LeaseName"), section9Item(section9, QStringLiteral("RegCombinedName")));
        for (const auto& m : kMailing) {
            const QString v = section9Item(section9, QString::fromLatin1(m[0]));
            if (!v.isEmpty())
                set(regt, QString::fromLatin1(m[1]), v);
        }
    } else {
        if (backOut) {
            setRegistrationStatus(regt, QStringLiteral("T"), QStringLiteral("Completed"));
        } else {
            setRegistrationStatus(regt, QStringLiteral("I"), QStringLiteral("Incomplete"));
            // A refused plate goes back; a completed transaction keeps the plate it was issued.
            if (m_settings.isInventoryKind(kind))
                set(regt, QStringLiteral("Plate"), QString());
        }
        if (m_lastResult == TdmHost::Reply) {
            // Only a refused Reply restores the owner fields. This happens for an individual owner
            // with OwnChg1 "2", and the values are the ones captured before sending.
            if (text(regt, QStringLiteral("Own1Type")) == QLatin1String("I")
                && text(regt, QStringLiteral("OwnChg1")) == QLatin1String("2")) {
                for (int i = 0; i < remembered.size(); ++i)
                    set(regt, QString::fromLatin1(kRememberedAddress[i][1]), remembered.at(i));
            }
            if (text(regt, QStringLiteral("OwnChg1")) == QLatin1String("3"))
                set(regt, QStringLiteral("OwnChg1"), QString());
        } else if (m_lastResult == TdmHost::Message) {
            set(regt, QStringLiteral("Msg1"), message.left(80));
        }
    }
    // For MC and MU, after any host answer, Own2FirstName is split at its first dash: "ANN-X12"
    // becomes "ANN" and MotorHomeChassis "X12".
    if ((m_lastResult == TdmHost::Reply || m_lastResult == TdmHost::Message)
        && (kind == QLatin1String("MC") || kind == QLatin1String("MU"))) {
        const QString own2 = text(regt, QStringLiteral("Own2FirstName"));
        const int dash = int(own2.indexOf(QLatin1Char('-')));
        if (dash >= 0) {
            set(regt, QStringLiteral("Own2FirstName"), own2.left(dash));
            set(regt, QStringLiteral("MotorHomeChassis"), own2.mid(dash + 1));
        }
    }
    post(regt);
    // The exchange's own message is listed without a prefix, ahead of any Msg fields.
    if (m_lastResult != TdmHost::Reply && m_lastResult != TdmHost::Message && messages && !message.isEmpty())
        *messages << message;
    collectMessages(regt, messages, QString());
    return accepted;
}

bool TRecordExchange::sendInquiry(TDataSet& inquiry, QStringList* messages)
{
    set(inquiry, QStringLiteral("Version"), m_settings.version);
    clearHostAnswer(inquiry);
    post(inquiry);
    const QString reference = text(inquiry, QStringLiteral("Reference"));

    QString message;
    // An inquiry goes through layout 2 with no field preparation beyond the version and a cleared
    // answer.
    m_lastResult = m_host.recordExchange(inquiry, 2, nullptr, &message);
    const bool accepted = m_lastResult == TdmHost::Reply && text(inquiry, QStringLiteral("TransStat")).startsWith(QLatin1Char('0'));
    if (accepted) {
        setInquiryStatus(inquiry, QStringLiteral("T"), QStringLiteral("Completed"));
    } else {
        setInquiryStatus(inquiry, QStringLiteral("I"), QStringLiteral("Incomplete"));
        if (m_lastResult == TdmHost::Message)
            set(inquiry, QStringLiteral("Msg1"), message.left(80));
    }
    post(inquiry);
    if (m_lastResult != TdmHost::Reply && m_lastResult != TdmHost::Message && messages && !message.isEmpty())
        *messages << QStringLiteral("%1 : %2").arg(reference, 10).arg(message);
    collectMessages(inquiry, messages, reference);
    return accepted;
}

} // namespace raz
