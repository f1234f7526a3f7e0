/*
 * Wraps the host link in one session: the constructor initialises the terminal, Open starts a
 * session, and exchanges send codec-built request texts and parse the replies. Every exchange goes
 * through exchange, which checks the length, calls the link and cleans the reply. recordExchange
 * builds the request first and sends nothing when building reports problems. The dataset form
 * posts the parsed reply into the same row or a newly appended one, and cancels the edit if
 * parsing throws. The destructor closes a session left open.
 */
#include "host/dm_host.h"

#include "data/dataset.h"
#include "host/data_set_record.h"
#include "host/host_link.h"

namespace raz {

TdmHost::TdmHost(THostLink& link, const QString& cmf, const QString& product) : m_link(link), m_product(product)
{
    // The terminal is initialised once per object, before any Open.
    m_link.HlinkInitTerminal2(cmf, product);
}

TdmHost::~TdmHost()
{
    if (m_open)
        Close();
}

int TdmHost::Open(const QString& cmf, int mode, const QString& user)
{
    // The flag is set before the call and cleared again on failure, so it stays true only for a
    // completed open.
    m_open = true;
    const int result = m_link.HlinkMoxHostOpen(mode, user, m_product);
    if (result != THostLink::OpenDone) {
        m_open = false;
        // A zero from the link becomes OpenRefused, so callers can always treat 0 as success.
        return result == 0 ? THostLink::OpenRefused : result;
    }
    // Exchanges use the CMF trimmed and cut to 8 characters, not the one passed to the
    // constructor.
    m_cmf = cmf.trimmed().left(8);
    return 0;
}

void TdmHost::Close()
{
    // The local state is reset before the link is told, so the object reads as closed even if the
    // link's close fails.
    m_open = false;
    m_cmf.clear();
    m_link.HlinkMoxHostClose();
}

bool TdmHost::build(const ParseRecord& record, int layout, QString* text)
{
    // The problems go to the caller, who stops the send and reports them.
    m_codec.setShowProblems(false);
    *text = m_codec.buildFromRecord(record, layout);
    // Reporting is switched back on so later codec use shows problems again.
    m_codec.setShowProblems(true);
    if (m_codec.errors().isEmpty())
        return true;
    QStringList problems = m_codec.errors();
    // Line breaks inside a problem are flattened so that the joined report stays on one line.
    for (QString& p : problems)
        p.replace(QLatin1Char('\n'), QLatin1Char(' '));
    *text = QStringLiteral("The message cannot be built: %1").arg(problems.join(QStringLiteral("; ")));
    return false;
}

int TdmHost::exchange(const QString& request, QString* reply)
{
    reply->clear();
    m_lastReply.clear();
    // The check is on the length in characters, before anything is sent, so a message that is too
    // long never reaches the link.
    if (request.size() > THostLink::SendRcvBufferSize) {
        // Cut to the buffer the message would reach the host without its end.
        *reply = QStringLiteral("The message is %1 characters long; the host takes at most %2")
                     .arg(request.size())
                     .arg(THostLink::SendRcvBufferSize);
        return Failed;
    }
    QString buffer = request;
    // The length goes in as the request size and comes back as the reply size; the buffer is also
    // reused for the reply.
    quint16 length = quint16(request.size());
    const int result = m_link.HlinkMoxHostSendRcv(buffer, length, m_cmf, Terminal);
    // Any result other than a reply or a host message returns the link's last message text, for
    // example on Lost.
    if (result != Reply && result != Message) {
        *reply = m_link.lastMessage();
        return result;
    }
    // NUL characters become spaces before the cut to the returned length, so the reply can be
    // parsed as plain text.
    buffer.replace(QChar(0), QLatin1Char(' '));
    *reply = buffer.left(length);
    m_lastReply = *reply;
    return result;
}

int TdmHost::recordExchange(TDataSet& record, int layout, TDataSet* target, QString* message)
{
    DataSetRecord request(record);
    QString built;
    if (!build(request, layout, &built)) {
        if (message)
            *message = built;
        return NotBuilt;
    }
    QString reply;
    const int result = exchange(built, &reply);
    // Result 2 (a host message) also lands here, with its text in *message and neither record
    // touched.
    if (result != Reply) {
        if (message)
            *message = reply;
        return result;
    }
    TDataSet& into = target ? *target : record;
    // Replying into the sent record edits that row in place; another table gets a new row instead.
    if (&into == &record) {
        if (!into.inEditMode())
            into.edit();
    } else {
        into.append();
    }
    DataSetRecord parsed(into);
    try {
        m_codec.parseIntoRecord(parsed, reply, layout);
        into.post();
    } catch (...) {
        if (into.inEditMode())
            into.cancel();
        throw;
    }
    if (message)
        message->clear();
    return result;
}

int TdmHost::recordExchange(const ParseRecord& request, ParseRecord& target, int layout, QString* message)
{
    QString built;
    if (!build(request, layout, &built)) {
        if (message)
            *message = built;
        return NotBuilt;
    }
    QString reply;
    const int result = exchange(built, &reply);
    // Parsed only on a reply; the caller's target is left as it was otherwise.
    if (result == Reply)
        m_codec.parseIntoRecord(target, reply, layout);
    if (message)
        *message = result == Reply ? QString() : reply;
    return result;
}

int TdmHost::listExchange(NameValueList& list, int layout, QString* message)
{
    QString reply;
    // The list is built and sent without the error check that build applies to records.
    const int result = exchange(m_codec.buildFromList(list, layout), &reply);
    if (result == Reply) {
        // Every "-" anywhere in the reply is removed before the parse, not only in particular
        // fields.
        reply.remove(QLatin1Char('-'));
        m_codec.parseIntoList(list, reply, layout);
    }
    if (message)
        *message = result == Reply ? QString() : reply;
    return result;
}

} // namespace raz
