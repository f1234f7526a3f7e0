/*
 * Fetches transactions back from the host by control number and writes each answer into the
 * company's RegT row or inquiry row. RecoverTransaction wraps recover with the engine and refresh
 * hooks, and turns a thrown RazError into Error after cancelling pending edits. recover asks
 * before replacing, sends the "RCVR" list, and has the codec parse the reply into a PendingRecord
 * before any row enters edit or insert state. RecoverAll runs RecoverTransaction over a list in
 * order and maps each result to a list status.
 */
#include "upkeep/recovery.h"

#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dataset.h"
#include "host/data_set_record.h"
#include "host/dm_host.h"
#include "host/transmission_settings.h"
#include "host/list_message.h"
#include "host/name_value_list.h"
#include "host/record_fields.h"
#include "maintenance/lookup_codes.h"
#include "host/recovery_list.h"

#include <QSet>

namespace raz {

namespace {

using namespace recordfields;

void post(TDataSet& ds)
{
    // Posts only when an edit or insert is pending; on a browsing dataset it does nothing.
    if (ds.inEditMode())
        ds.post();
}

// The next record number after the largest of a company table and its archive.
int nextNumber(const QString& table, const QString& archive)
{
    TDatabase& db = TDatabase::instance();
    const QString company = db.schema(QString::fromLatin1(TDatabase::dbCompany));
    // Starts at 0, so the first number is 1 when neither table exists or both are empty. With Regt
    // at 40 and RegtPg at 57, the result is 58.
    int n = 0;
    for (const QString& t : {table, archive})
        if (db.tableExists(company, t))
            n = qMax(n, db.scalar(QStringLiteral("SELECT max(Id) FROM %1.%2").arg(company, TDatabase::quoteIdent(t))).toInt());
    return n + 1;
}

// Takes what the codec parses from a reply without touching the record, so
// nothing is written before the host's answer is known, and hides the keys the
// answer must never change.
class PendingRecord : public ParseRecord {
public:
    explicit PendingRecord(TDataSet& ds) : m_inner(ds) {}

    int indexOf(const QString& name) const override
    {
        static const QSet<QString> keys = {QStringLiteral("id"), QStringLiteral("control"), QStringLiteral("companyid"),
                                           QStringLiteral("reference")};
        // The four key names are matched trimmed and case-insensitively and reported as absent, so
        // a reply is never applied to them.
        return keys.contains(name.trimmed().toLower()) ? -1 : m_inner.indexOf(name);
    }
    FieldType type(int field) const override { return m_inner.type(field); }
    // Compared against nothing: every value the answer holds is taken.
    QVariant value(int) const override { return QVariant(); }
    QString displayText(int) const override { return QString(); }
    // Writes are queued in arrival order and replayed in that order, so a later value for the same
    // field still wins.
    void setValue(int field, const QVariant& value) override { m_writes.append({field, value, false}); }
    void setDisplayText(int field, const QString& text) override { m_writes.append({field, text, true}); }

    // Writes the values into the dataset's current row (in edit or insert state).
    void applyTo(TDataSet& ds) const
    {
        // m_inner serves only field lookups and types. The writes go through a new record over the
        // target dataset, which must already be in edit or insert state.
        DataSetRecord target(ds);
        for (const Write& w : m_writes) {
            if (w.display)
                target.setDisplayText(w.field, w.value.toString());
            else
                target.setValue(w.field, w.value);
        }
    }

private:
    struct Write {
        int field;
        QVariant value;
        bool display;
    };
    DataSetRecord m_inner;
    QList<Write> m_writes;
};

} // namespace

TRecovery::TRecovery(TdmHost& host, TransmissionSettings settings, TDataSet& regt, TDataSet* inquiries, Hooks hooks)
    : m_host(host), m_settings(std::move(settings)), m_regt(regt), m_inquiries(inquiries), m_hooks(std::move(hooks))
{
    if (!m_hooks.nextRegtId)
        m_hooks.nextRegtId = [] { return nextNumber(QStringLiteral("Regt"), QStringLiteral("RegtPg")); };
    if (!m_hooks.nextInqId)
        m_hooks.nextInqId = [] { return nextNumber(QStringLiteral("Inquiry"), QStringLiteral("inqArc")); };
}

bool TRecovery::locate(TDataSet& ds, const QString& column, const QString& value)
{
    // Refreshing an open dataset lets rows added since it opened be found. On success the cursor
    // stays on the matching row for the later edit.
    if (!ds.active())
        ds.open();
    else
        ds.refresh();
    return ds.locate(column, {value});
}

bool TRecovery::OpenHost(TdmHost& host)
{
    // This is static and uses the application's transmission settings, not an instance's; Open
    // returning 0 means connected.
    if (host.Open(TransmissionSettings::fromApplication().cmf, TdmHost::TransactionMode, app().UserName()) == 0)
        return true;
    Prompt::current().error(CommunicationFailed);
    return false;
}

int TRecovery::RecoverTransaction(const QString& controlText, bool ask, QString* message)
{
    // The number is normalized once, so the lookup, the host request and the refresh hook all see
    // the same text: " ab123 " becomes "AB123".
    const QString control = controlText.trimmed().toUpper();
    if (m_hooks.engines)
        m_hooks.engines(false);
    int result = Error;
    bool existed = false;
    try {
        existed = locate(m_regt, QStringLiteral("Control"), control);
        result = recover(control, ask, existed, message);
    } catch (const RazError& e) {
        // Cancelling both tables drops a half-applied answer, so a failed recovery leaves no
        // partial row.
        if (m_regt.inEditMode())
            m_regt.cancel();
        if (m_inquiries && m_inquiries->inEditMode())
            m_inquiries->cancel();
        if (message)
            *message = e.text();
        result = Error;
    }
    // No row was made for a number that was not there: an inquiry answer counts as done.
    if (!existed && result == InquiryForExisting)
        result = Done;
    if (m_hooks.refresh)
        m_hooks.refresh(control);
    if (m_hooks.engines)
        m_hooks.engines(true);
    return result;
}

int TRecovery::recover(const QString& control, bool ask, bool existed, QString* message)
{
    // The question is asked only for a number already in RegT. Any answer but Yes returns Skipped
    // before the host is contacted.
    if (existed && ask
        && Prompt::current().ask(Prompt::Kind::Warning, replaceQuestion(control), Prompt::Yes | Prompt::No, Prompt::No)
            != Prompt::Yes)
        return Skipped;

    NameValueList list = TListMessage::header(m_settings, TListMessage::Registration, QStringLiteral("RCVR"));
    list.setValue(QStringLiteral("Control"), control);
    QStringList lines;
    const TListMessage::Result r = TListMessage::send(m_host, list, 0, &lines);
    // Anything but an accepted reply returns Refused, with the host's lines joined by newlines as
    // the message. No table has been touched yet.
    if (r.exchange != TdmHost::Reply || !r.accepted) {
        if (message)
            *message = lines.join(QLatin1Char('\n'));
        return Refused;
    }
    const QString reply = m_host.lastReply();

    // The answer counts as an inquiry when the StateCode read back from the list equals the
    // configured state code followed by TListMessage::Inquiry. Anything else is taken as a
    // registration.
    if (list.value(QStringLiteral("StateCode")).trimmed().toUpper() != m_settings.stateCode.toUpper() + TListMessage::Inquiry) {
        PendingRecord pending(m_regt);
        // Parsing happens before edit or append, so a throwing parse leaves RegT as it was.
        m_host.codec().parseIntoRecord(pending, reply, 0);
        if (existed) {
            m_regt.edit();
        } else {
            m_regt.append();
            set(m_regt, QStringLiteral("Id"), m_hooks.nextRegtId());
            set(m_regt, QStringLiteral("Control"), control);
            set(m_regt, QStringLiteral("CompanyId"), company().Id());
        }
        pending.applyTo(m_regt);
        setRegistrationStatus(m_regt, QStringLiteral("T"), QStringLiteral("Completed"));
        set(m_regt, QStringLiteral("MOXL5"),
            LookupCodes::description(QStringLiteral("TRANSTYPES"), text(m_regt, QStringLiteral("PlateTagCode")).toUpper()));
        // A non-empty Lien1MiddleName is added to Fee4 as an amount.
        if (!text(m_regt, QStringLiteral("Lien1MiddleName")).isEmpty())
            set(m_regt, QStringLiteral("Fee4"), amount(m_regt, QStringLiteral("Fee4")) + amount(m_regt, QStringLiteral("Lien1MiddleName")));
        // LeaseNames "1" sets MOX4 to "SAVED" and "3" sets it to "UPLOADED". Any other value, such
        // as "2" or blank (toInt gives 0), clears it.
        const int documents = text(m_regt, QStringLiteral("LeaseNames")).toInt();
        set(m_regt, QStringLiteral("MOX4"),
            documents == 1 ? QStringLiteral("SAVED") : documents == 3 ? QStringLiteral("UPLOADED") : QString());
        post(m_regt);
        return Done;
    }

    // An inquiry's answer, carried in Section9.
    if (!m_inquiries)
        throw RazError(QStringLiteral("The inquiry table is not set."));
    QString answer = list.value(QStringLiteral("Section9"));
    // Ensures the Section9 text always ends with '%' before it is parsed.
    if (!answer.endsWith(QLatin1Char('%')))
        answer += QLatin1Char('%');
    PendingRecord pending(*m_inquiries);
    m_host.codec().parseIntoRecord(pending, answer, 2);
    // The key fields are set only for a new row, since the pending record never writes them.
    if (locate(*m_inquiries, QStringLiteral("Reference"), control)) {
        m_inquiries->edit();
    } else {
        m_inquiries->append();
        set(*m_inquiries, QStringLiteral("Id"), m_hooks.nextInqId());
        set(*m_inquiries, QStringLiteral("Reference"), control);
        set(*m_inquiries, QStringLiteral("CompanyId"), company().Id());
    }
    pending.applyTo(*m_inquiries);
    const QString reason = text(*m_inquiries, QStringLiteral("ReasonCode"));
    // ReasonCode "N" gives TransferOption "V" and any other non-empty code gives "N". A blank code
    // leaves TransferOption unchanged.
    if (!reason.isEmpty())
        set(*m_inquiries, QStringLiteral("TransferOption"), reason == QLatin1String("N") ? QStringLiteral("V") : QStringLiteral("N"));
    setInquiryStatus(*m_inquiries, QStringLiteral("T"), QStringLiteral("Completed"));
    set(*m_inquiries, QStringLiteral("MOXL2"),
        LookupCodes::description(QStringLiteral("INQREASONS"), text(*m_inquiries, QStringLiteral("PlateReq")).toUpper()));
    post(*m_inquiries);
    // This is returned even for a new inquiry row. RecoverTransaction turns it into Done when the
    // number had no RegT row.
    return InquiryForExisting;
}

void TRecovery::RecoverAll(TRecoveryList& list, bool ask)
{
    // load starts every entry again from the file, so statuses from an earlier run are not carried
    // over. This method does not save the list.
    list.load();
    for (const QString& control : list.controls()) {
        QString message;
        const int r = RecoverTransaction(control, ask, &message);
        // Error, Refused, and an inquiry answer for a number that had a RegT row all get the
        // failed status built from the message.
        list.setStatus(control, r == Done ? TRecoveryList::Successful
                                : r == Skipped ? TRecoveryList::Skipped
                                               : TRecoveryList::failedStatus(message));
    }
}

} // namespace raz
