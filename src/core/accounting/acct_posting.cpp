/*
 * Drives a company's accounting interface: sends and recovers posting templates, and posts a
 * business day to the DMS. PostDay sends changed templates, clears the work folder's exchange
 * files, has the host link generate the day's requests, then runs either the Rr exchange (one
 * request through the gateway) or the Adp exchange (a user check, then header, detail, error and
 * commit requests over a socket). The Outcome gathered along the way becomes a row through
 * statusRow and replaces the day's AIPostStatus row. m_silent suppresses prompts, onShow receives
 * progress captions, and log masks passwords before writing.
 */
#include "accounting/acct_posting.h"

#include "accounting/acct_exchange_file.h"
#include "accounting/acct_files.h"
#include "accounting/acct_reply_reader.h"
#include "accounting/acct_tables.h"
#include "app/clock.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "host/gateway.h"
#include "host/host_link.h"
#include "host/jex_params.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace raz::acct {

namespace {

// These are the request and reply file names in the work folder; statusRow stores each file that
// exists as the memo of the matching name.
const QString kUserReq = QStringLiteral("AI_VALID_USER_Request.xml");
const QString kUserRep = QStringLiteral("AI_VALID_USER_Reply.xml");
const QString kStartReq = QStringLiteral("AI_PST_START_Request.xml");
const QString kStartRep = QStringLiteral("AI_PST_START_Reply.xml");
const QString kDetailReq = QStringLiteral("AI_PST_DETAIL_Request.xml");
const QString kDetailRep = QStringLiteral("AI_PST_DETAIL_Reply.xml");
const QString kCommitReq = QStringLiteral("AI_PST_COMMIT_Request.xml");
const QString kCommitRep = QStringLiteral("AI_PST_COMMIT_Reply.xml");
const QString kErrorReq = QStringLiteral("AI_PST_ERROR_Request.xml");
const QString kErrorRep = QStringLiteral("AI_PST_ERROR_Reply.xml");
const QString kDocReq = QStringLiteral("AI_PST_MOXDOC_Request.txt");
const QString kDocRep = QStringLiteral("AI_PST_MOXDOC_Reply.txt");
// The end-of-text byte that ends each request written to the socket and each reply read from it.
const char Etx = '\x03';

// Replaces the placeholder (any case) in every line but the first.
QByteArray replaceAfterFirstLine(const QByteArray& text, const QString& placeholder, const QString& value)
{
    // The first line is never changed; in later lines the replacement ignores case, so sTransIDs
    // and STRANSIDS both take the value.
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i)
        lines[i].replace(placeholder, value, Qt::CaseInsensitive);
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// Drops every line containing the marker: the <Echo> lines of the Rr request and the <!DOCTYPE
// line of its reply.
QByteArray dropLinesContaining(const QByteArray& text, const QString& marker)
{
    QStringList kept;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n')))
        if (!line.contains(marker))
            kept << line;
    return kept.join(QLatin1Char('\n')).toUtf8();
}

// A number is shown with two decimals, so " 12.5 " becomes "12.50"; text that is not a number is
// kept, trimmed.
QString amount(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? QString::number(v, 'f', 2) : text.trimmed();
}

} // namespace

TAcctPosting::TAcctPosting(TAcctTables& tables, THostLink& link, TGateway* gateway, QString workFolder)
    : m_tables(tables), m_link(link), m_gateway(gateway), m_folder(std::move(workFolder))
{
    // A trailing slash is ensured so that file names can be appended to the folder; mkpath creates
    // it, with any missing parents, before any exchange file is written.
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    QDir().mkpath(m_folder);
}

QString TAcctPosting::maskSecrets(QString text)
{
    // Element form: <UserPassword ...>secret</UserPassword> becomes <UserPassword
    // ...>****</UserPassword>; the backreference makes the closing tag repeat the same name, and
    // any case of Password matches.
    static const QRegularExpression password(QStringLiteral("(<(\\w*Password)[^>]*>)([^<]*)(</\\2>)"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.replace(password, QStringLiteral("\\1****\\4"));
    // Attribute form: DmsPassword="x" becomes DmsPassword="****".
    static const QRegularExpression attribute(QStringLiteral("(\\w*Password\\s*=\\s*\")([^\"]*)(\")"),
                                              QRegularExpression::CaseInsensitiveOption);
    text.replace(attribute, QStringLiteral("\\1****\\3"));
    return text;
}

void TAcctPosting::show(const QString& caption, const QString& text)
{
    if (onShow)
        onShow(caption, text);
}

void TAcctPosting::message(const QString& text)
{
    // Information prompts are skipped in silent runs; each caller guards its own error prompts.
    if (!m_silent)
        Prompt::current().information(text);
}

void TAcctPosting::log(const QString& text)
{
    // Logs only when the application object exists, and the text always passes through maskSecrets
    // first.
    if (ZAZAVizavidivav::exists())
        app().WriteLog(5, 2, true, QString(), maskSecrets(text));
}

QString TAcctPosting::failureKindText(int kind) const
{
    // Kind 1 reads as a processing error; every other kind, including 2, reads as an application
    // error.
    return kind == 1 ? statusText(PostStatus::ProcessingError) : statusText(PostStatus::ApplicationError);
}

// ---- Templates ----

bool TAcctPosting::SendTemplates(bool changedOnly)
{
    QList<Table> list;
    // Only the active interface's settings table is sent, followed by the three template tables in
    // order; a table missing locally is skipped.
    list << (m_tables.activeInterface() == Interface::Rr ? Table::Rr : Table::Adp) << Table::Def << Table::Hdr << Table::Dtl;
    bool allSent = true;
    for (Table t : list) {
        if (!m_tables.exists(t))
            continue;
        const TableInfo& info = tableInfo(t);
        const QString name = QString::fromLatin1(info.displayName);
        // With changedOnly, a table whose local version equals the version last recorded as sent
        // is skipped.
        if (changedOnly && m_tables.version(t) == m_tables.hostVersion(t))
            continue;
        // Header and detail tables clear their unused slots before their rows are exported.
        if (t == Table::Hdr || t == Table::Dtl)
            m_tables.ClearUnusedSlots(t);
        const QString file = path(AcctExchangeFile::sendName(QString::fromLatin1(info.code)));
        QFile::remove(file);
        // Detail rows are written numbered; a write failure throws instead of counting as a failed
        // send.
        if (!writeExchangeFile(file, AcctExchangeFile::write(m_tables.exchangeRows(t), t == Table::Dtl).toUtf8()))
            throw RazError(QStringLiteral("Unable to write ") + file);
        show(QStringLiteral("Sending Posting Template:"), name);
        QString text;
        const int r = m_link.HlinkSendAcctTable(m_tables.cmf(), QString::fromLatin1(info.code), file, text);
        // The settings' file holds the DMS passwords: it lives only for the call.
        if (t == Table::Adp || t == Table::Rr)
            QFile::remove(file);
        // A result of zero or less counts as sent and records the local version as the host's, so
        // the next changedOnly run skips the table; a positive result is an error kind for
        // failureKindText.
        if (r <= 0) {
            show(QStringLiteral("Sending Posting Template:"), QStringLiteral("Successfully Sent ") + name);
            m_tables.setHostVersion(t, m_tables.version(t));
            continue;
        }
        allSent = false;
        const QString failed = QStringLiteral("Failed to Send %1").arg(name);
        show(QStringLiteral("Sending Posting Template:"), failed);
        const QString full = failureKindText(r) + QLatin1Char('\n') + text + QStringLiteral("\n\n") + failed;
        if (!m_silent)
            Prompt::current().error(full);
        log(full);
    }
    // Returns false if any table failed; the remaining tables are still processed.
    return allSent;
}

bool TAcctPosting::FetchTemplates(const QString& companyName)
{
    QList<Table> list;
    list << (m_tables.activeInterface() == Interface::Rr ? Table::Rr : Table::Adp) << Table::Def << Table::Hdr << Table::Dtl;
    bool all = true;
    for (Table t : list) {
        if (!m_tables.exists(t))
            continue;
        const TableInfo& info = tableInfo(t);
        const QString name = QString::fromLatin1(info.displayName);
        show(QStringLiteral("Recovering Posting Template:"), name);
        const QString file = path(AcctExchangeFile::recoverName(QString::fromLatin1(info.code)));
        QFile::remove(file);
        QString text;
        const int r = m_link.HlinkGetAcctTable(m_tables.cmf(), QString::fromLatin1(info.code), file, text);
        // The file is read only when the link reports success; an empty file counts as a failure,
        // the same as a link error.
        const QByteArray content = r <= 0 ? readExchangeFile(file) : QByteArray();
        if (t == Table::Adp || t == Table::Rr)
            QFile::remove(file);
        if (content.isEmpty()) {
            all = false;
            show(QStringLiteral("Recovering Posting Template:"), QStringLiteral("Failed Recovery of %1").arg(name));
            log(QStringLiteral("Unable to RECOVER posting template %1 from the MOX Host for Company %2").arg(name, companyName));
            continue;
        }
        // The recovered rows replace the local table's rows; header and detail then clear their
        // unused slots, and the detail names are refreshed.
        m_tables.replaceRows(t, AcctExchangeFile::read(QString::fromUtf8(content)));
        if (t == Table::Hdr || t == Table::Dtl)
            m_tables.ClearUnusedSlots(t);
        if (t == Table::Dtl)
            m_tables.RefreshDetailNames();
        show(QStringLiteral("Recovering Posting Template:"), QStringLiteral("Successful Recovery of ") + name);
    }
    return all;
}

// ---- Posting a day ----

bool TAcctPosting::readReply(const QString& file, const QString& prefix, NameValueList& values, bool rr)
{
    // Parses the reply into values under the given prefix, in the Rr or Adp dialect; on failure
    // the user is told (unless silent) and the file name is logged.
    if (AcctReplyReader::read(readExchangeFile(path(file)), prefix, rr ? AcctReplyReader::Dialect::Rr : AcctReplyReader::Dialect::Adp, values))
        return true;
    message(QStringLiteral("XML Scanner could not initialized "));
    log(QStringLiteral("XML Scanner could not initialized ") + file);
    return false;
}

bool TAcctPosting::sendAndRead(const QString& request, const QString& reply, const QString& failure)
{
    // The request file goes out ending with Etx, and the reply is read up to the next Etx into the
    // reply file.
    if (!m_link.HlinkSocketWriteFromFileDelim(path(request), Etx)) {
        const QString text = QStringLiteral("HlinkSocketWriteFromFileDelim failed ") + path(request);
        message(text);
        log(text);
        // Only the header request passes a failure caption; the other steps fail without showing
        // one.
        if (!failure.isEmpty())
            show(QStringLiteral("Accounting Interface:"), failure);
        return false;
    }
    // Uses the active interface's TimeOut setting; zero, a negative number or unreadable text
    // falls back to 30.
    const int timeout = m_tables.setting(m_tables.activeInterface() == Interface::Rr ? Table::Rr : Table::Adp,
                                         QStringLiteral("TimeOut")).toInt();
    if (!m_link.HlinkSocketReadUntilToFileDelim(path(reply), Etx, timeout > 0 ? timeout : 30)) {
        log(QStringLiteral("Timeout while waiting for XML reply."));
        if (!failure.isEmpty())
            show(QStringLiteral("Accounting Interface:"), failure);
        return false;
    }
    return true;
}

bool TAcctPosting::userCheck(Outcome& o)
{
    const QString address = m_tables.setting(Table::Adp, QStringLiteral("HostDmsIpAddress"));
    show(QStringLiteral("Accounting Interface:"), QStringLiteral("Connecting to Host DMS IP Address %1").arg(address));
    // A failed connect sets connectFailed with no failureKind, so statusRow later reports a
    // connection failure.
    if (!m_link.HlinkSocketOpen(address, quint16(m_tables.setting(Table::Adp, QStringLiteral("PortNumber")).toUInt()))) {
        const QString text = QStringLiteral("Invalid Accounting Interface Group or IP Address");
        message(text);
        log(text);
        o.connectFailed = true;
        o.errorText = QStringLiteral("Could not connect to Host DMS IP Address %1").arg(address);
        return false;
    }
    show(QStringLiteral("Accounting Interface:"), QStringLiteral("Authenticating User Credentials"));
    const bool replied = sendAndRead(kUserReq, kUserRep, QString());
    // The socket is closed right after the check, and adpExchange opens a new connection for the
    // posting.
    m_link.HlinkSocketClose();
    QFile::remove(path(kUserReq)); // it carries the DMS password
    NameValueList values;
    if (replied)
        readReply(kUserRep, QStringLiteral("UserID_"), values, false);
    const QString error = values.value(QStringLiteral("UserID_ErrorText"));
    // Success needs a reply, no error text and UserID_RetVal exactly "0"; a missing reply or a
    // missing value also fails.
    if (!replied || !error.isEmpty() || values.value(QStringLiteral("UserID_RetVal")) != QLatin1String("0")) {
        o.errorText = error.isEmpty() ? QStringLiteral("Invalid User ID and or Password") : error;
        // Kind 3 makes statusRow leave the status empty.
        o.failureKind = 3;
        if (!m_silent)
            Prompt::current().error(QStringLiteral("Invalid User ID and or Password") + QLatin1Char('\n') + o.errorText);
        log(QStringLiteral("Invalid User ID and or Password: ") + o.errorText);
        return false;
    }
    const QString userName = values.value(QStringLiteral("UserID_UserName"));
    // The LoginName setting is rewritten only when the returned user name with "*MOX" appended
    // differs from it.
    if (!userName.isEmpty() && m_tables.setting(Table::Adp, QStringLiteral("LoginName")) != userName + QStringLiteral("*MOX"))
        m_tables.setSetting(Table::Adp, QStringLiteral("LoginName"), userName + QStringLiteral("*MOX"));
    return true;
}

void TAcctPosting::adpExchange(Outcome& o, bool validating, const QString& action)
{
    const QString address = m_tables.setting(Table::Adp, QStringLiteral("HostDmsIpAddress"));
    // A failed connect here is kind 1, unlike the user check's, so the row reads as a processing
    // error.
    if (!m_link.HlinkSocketOpen(address, quint16(m_tables.setting(Table::Adp, QStringLiteral("PortNumber")).toUInt()))) {
        const QString text = QStringLiteral("Could not connect to Host DMS IP Address %1").arg(address);
        message(text);
        log(QStringLiteral("Accounting Interface ") + text);
        o.connectFailed = true;
        o.errorText = text;
        o.failureKind = 1;
        return;
    }
    show(QStringLiteral("Accounting Interface:"), QStringLiteral("Sending Journal Entry Header"));
    // If the header exchange fails, values get no StartWIP_ keys, so transId stays empty and the
    // header counts as refused below.
    if (sendAndRead(kStartReq, kStartRep, QStringLiteral("Failure - Sending Journal Entry Header")))
        readReply(kStartRep, QStringLiteral("StartWIP_"), o.values, false);
    const NameValueList& v = o.values;
    o.transId = v.value(QStringLiteral("StartWIP_TransID"));
    // TransID holds "*"-separated parts: field 0 is the source company and field 2 the reference;
    // a missing field gives empty text, so "A*B*C" yields A and C.
    const QStringList parts = o.transId.split(QLatin1Char('*'));
    o.sourceCo = parts.value(0);
    o.reference = parts.value(2);
    const QString sendline = v.value(QStringLiteral("StartWIP_Sendline"));
    if (!sendline.isEmpty()) {
        o.errorText = sendline;
        show(QStringLiteral("Accounting Interface:"), QStringLiteral("Fatal posting error encountered - Transaction not posted"));
        if (!m_silent)
            Prompt::current().error(sendline);
    }
    // The header is accepted only when both codes are "0", there is no error message and a
    // transaction id was returned.
    const bool accepted = v.value(QStringLiteral("StartWIP_RtnCode")) == QLatin1String("0")
        && v.value(QStringLiteral("StartWIP_ErrorCode")) == QLatin1String("0")
        && v.value(QStringLiteral("StartWIP_ErrorMessage")).isEmpty() && !o.transId.isEmpty();
    const QString escapedId = o.transId.toHtmlEscaped();
    // Writes the HTML-escaped transaction id over sTransIDs in a request file, in place, before
    // that file is sent.
    const auto withId = [&](const QString& file) {
        const QByteArray text = readExchangeFile(path(file));
        return writeExchangeFile(path(file), replaceAfterFirstLine(text, QStringLiteral("sTransIDs"), escapedId));
    };
    const QString entry = QStringLiteral("Journal Entry ") + o.reference;
    // Removal reuses the commit request with the id filled in; its reply is not checked beyond
    // being received.
    const auto remove = [&] {
        show(QStringLiteral("Accounting Interface:"), entry + QStringLiteral(" being removed from the DMS"));
        withId(kCommitReq);
        if (sendAndRead(kCommitReq, kCommitRep, QString()))
            show(QStringLiteral("Accounting Interface:"), entry + QStringLiteral(" removed from the DMS"));
    };
    if (!accepted) {
        o.headerRefused = true;
        // When posting rather than validating, a refused header that still got an id is withdrawn
        // from the DMS before the failure is reported.
        if (!validating && !o.transId.isEmpty())
            remove();
        m_link.HlinkSocketClose();
        const QString text = QStringLiteral("Invalid Accounting Interface Group or IP Address");
        message(text);
        log(text);
        o.invalidGroup = true;
        // A StartWIP_Sendline text set above takes precedence over the header's error message.
        if (o.errorText.isEmpty())
            o.errorText = v.value(QStringLiteral("StartWIP_ErrorMessage"));
        return;
    }
    // The request is kept in its unfilled form so that, if the detail exchange fails, the file is
    // written back with its placeholder.
    const QByteArray detail = readExchangeFile(path(kDetailReq));
    withId(kDetailReq);
    show(QStringLiteral("Accounting Interface:"), QStringLiteral("Sending Journal Entry Detail"));
    if (!sendAndRead(kDetailReq, kDetailRep, QString()))
        writeExchangeFile(path(kDetailReq), detail);
    else
        readReply(kDetailRep, QStringLiteral("TransWIP_"), o.values, false);
    // A detail return code of "0" ends the exchange; with no error count read, statusRow reports
    // success.
    if (o.values.value(QStringLiteral("TransWIP_RtnCode")) == QLatin1String("0")) {
        const QString done = entry + (validating ? QStringLiteral(" Validated with no errors") : QStringLiteral(" Updated on the DMS"));
        show(QStringLiteral("Accounting Interface:"), done);
        log(QStringLiteral("Accounting Interface ") + done);
        m_link.HlinkSocketClose();
        return;
    }
    withId(kErrorReq);
    show(QStringLiteral("Accounting Interface:"), QStringLiteral("Retrieving Journal Entry Error Messages from the DMS"));
    if (sendAndRead(kErrorReq, kErrorRep, QString()))
        readReply(kErrorRep, QStringLiteral("ErrWIP_"), o.values, false);
    show(QStringLiteral("Accounting Interface:"), QStringLiteral("Detail - error(s) were encountered while %1 this transaction").arg(action));
    bool retain = true;
    // Silent runs and validation keep the transaction without asking; otherwise the user chooses,
    // and a "no" withdraws it and marks the outcome rejected.
    if (!m_silent && !validating)
        retain = Prompt::current().confirm(QStringLiteral("Error(s) were encountered while posting this transaction")
                                           + QLatin1Char('\n') + QStringLiteral("Retain the transaction on the DMS ?"));
    if (!retain) {
        remove();
        o.rejected = true;
    } else {
        const QString done = entry + (validating ? QStringLiteral(" validated with error(s)") : QStringLiteral(" saved on the DMS with error(s)"));
        show(QStringLiteral("Accounting Interface:"), done);
        log(QStringLiteral("Accounting Interface ") + done);
    }
    m_link.HlinkSocketClose();
}

void TAcctPosting::rrExchange(Outcome& o)
{
    const QDateTime now = Clock::now();
    // Fills the timestamps into the generated request and writes it back; the request's own
    // RequestData_ values are read into the outcome before the <Echo> lines are dropped from the
    // file that is sent.
    QByteArray request = readExchangeFile(path(kStartReq));
    request = replaceAfterFirstLine(request, QStringLiteral("sTimeStampDates"), now.date().toString(QStringLiteral("MM/dd/yyyy")));
    request = replaceAfterFirstLine(request, QStringLiteral("sTimeStampTimes"), now.time().toString(QStringLiteral("hh:mm:ss")));
    writeExchangeFile(path(kStartReq), request);
    AcctReplyReader::read(request, QStringLiteral("RequestData_"), AcctReplyReader::Dialect::Rr, o.values);
    writeExchangeFile(path(kStartReq), dropLinesContaining(request, QStringLiteral("<Echo>")));
    const QString address = m_tables.setting(Table::Rr, QStringLiteral("HostDmsIpAddress"));
    show(QStringLiteral("Accounting Interface:"), QStringLiteral("Connecting to Host DMS IP Address %1").arg(address));
    show(QStringLiteral("Accounting Interface:"), QStringLiteral("Sending Journal Voucher to DMS"));
    bool replied = false;
    // Without a gateway nothing is sent and the post fails as kind 1; success also needs the reply
    // file to exist.
    if (m_gateway) {
        TJEXParams params;
        params.RequestPath = path(kStartReq);
        params.ReplyPath = path(kStartRep);
        replied = m_gateway->JEXPostRnR(params) && QFile::exists(params.ReplyPath);
    }
    o.sourceCo = o.values.value(QStringLiteral("RequestData_StoreNo"));
    if (!replied) {
        const QString text = QStringLiteral("Failure - Sending Journal Voucher");
        message(text);
        o.errorText = text;
        o.failureKind = 1;
        o.values.setValue(QStringLiteral("ResponseData_Status"), QStringLiteral("Failure"));
        log(QStringLiteral("Accounting Interface ") + text);
        return;
    }
    // The DOCTYPE line is dropped before the reply is parsed.
    writeExchangeFile(path(kStartRep), dropLinesContaining(readExchangeFile(path(kStartRep)), QStringLiteral("<!DOCTYPE")));
    readReply(kStartRep, QStringLiteral("ResponseData_"), o.values, true);
    NameValueList& v = o.values;
    const QString code = v.value(QStringLiteral("ResponseData_StatusCode"));
    QString status = v.value(QStringLiteral("ResponseData_Status"));
    if (status.isEmpty())
        status = QStringLiteral("Failure");
    // Status code 700 counts as success whatever the Status text says; an empty Status counts as
    // failure.
    if (code == QLatin1String("700"))
        status = QStringLiteral("Success");
    v.setValue(QStringLiteral("ResponseData_Status"), status);
    const QString transStatus = v.value(QStringLiteral("ResponseData_GenTransStatus"));
    // The reference comes from the request's DMSRecKey, or from the reply's when the request has
    // none.
    o.reference = v.value(QStringLiteral("RequestData_DMSRecKey"));
    if (o.reference.isEmpty())
        o.reference = v.value(QStringLiteral("ResponseData_DMSRecKey"));
    QString result;
    if (status != QLatin1String("Success")) {
        o.errorText = (code + QLatin1Char(' ') + transStatus).trimmed();
        if (code.isEmpty() && transStatus.isEmpty())
            o.errorText = v.value(QStringLiteral("ResponseData_Error"));
        // Only a Fatal severity, in any case, sets kind 1; other failures leave failureKind as it
        // is.
        if (v.value(QStringLiteral("ResponseData_Severity")).compare(QLatin1String("Fatal"), Qt::CaseInsensitive) == 0)
            o.failureKind = 1;
        result = QStringLiteral("Fatal posting error encountered - Transaction not posted");
        show(QStringLiteral("Accounting Interface:"), result);
        if (!m_silent)
            Prompt::current().error(o.errorText);
    } else if (!code.isEmpty()) {
        // A success that still carries a status code is saved with errors, with transStatus as the
        // error text.
        o.errorText = transStatus;
        result = QStringLiteral("Journal Voucher ") + o.reference + QStringLiteral(" saved on the DMS with error(s)");
    } else {
        result = QStringLiteral("Journal Voucher ") + o.reference + QStringLiteral(" Updated on the DMS");
    }
    show(QStringLiteral("Accounting Interface:"), result);
    log(QStringLiteral("Accounting Interface ") + result);
}

TAcctPostStatus::Row TAcctPosting::statusRow(const QString& day, const Outcome& o, bool validating) const
{
    TAcctPostStatus::Row row;
    row.voucherDate = day;
    // TransactionDate is the day the row is written, not the business day, and purge measures a
    // row's age from it.
    row.transactionDate = Clock::today().toString(QStringLiteral("MM/dd/yyyy"));
    row.transactionId = o.transId;
    row.sourceCo = o.sourceCo;
    row.reference = o.reference;
    const struct {
        const char* memo;
        const QString& file;
    } memos[] = {{"StartWIPRequest", kStartReq}, {"StartWIPReply", kStartRep},   {"TransWIPRequest", kDetailReq},
                 {"TransWIPReply", kDetailRep},  {"PostWIPRequest", kCommitReq}, {"PostWIPReply", kCommitRep},
                 {"ErrorMsgRequest", kErrorReq}, {"ErrorMsgReply", kErrorRep},   {"MOXDocRequest", kDocReq},
                 {"MOXDocReply", kDocRep}};
    // Each exchange file still in the folder is copied into its memo with passwords masked; a file
    // that was never produced leaves its memo empty.
    for (const auto& m : memos)
        if (QFile::exists(path(m.file)))
            row.memos.insert(QString::fromLatin1(m.memo), maskSecrets(QString::fromUtf8(readExchangeFile(path(m.file)))));
    // The messages from the error reply, separated by blank lines, are used when the outcome has
    // no error text of its own.
    const QString errMsgs = AcctReplyReader::errorMessages(readExchangeFile(path(kErrorRep))).join(QStringLiteral("\n\n"));
    const NameValueList& v = o.values;
    if (m_tables.activeInterface() == Interface::Rr) {
        row.sourceCo = v.value(QStringLiteral("RequestData_StoreNo"));
        row.creditAmount = amount(v.value(QStringLiteral("RequestData_CreditAmt")));
        row.debitAmount = amount(v.value(QStringLiteral("RequestData_DebitAmt")));
        // Any status code counts as one error, so a reply with code 700 reads as success with one
        // error: "Posted to DMS with Error(s)".
        row.errorCount = v.value(QStringLiteral("ResponseData_StatusCode")).isEmpty() ? 0 : 1;
        if (v.value(QStringLiteral("ResponseData_Status")) != QLatin1String("Success")) {
            row.errorMessage = o.errorText.isEmpty() ? errMsgs : o.errorText;
            // Failure kinds are checked before connectFailed: kind 1 gives a processing error, 2
            // an application error and 3 an empty status; with no kind set, a connect failure
            // gives its own text, and anything else a processing error.
            row.status = o.failureKind == 1 ? statusText(PostStatus::ProcessingError)
                : o.failureKind == 2         ? statusText(PostStatus::ApplicationError)
                : o.failureKind == 3         ? QString()
                : o.connectFailed            ? statusText(PostStatus::MoxConnectionFailure)
                                             : statusText(PostStatus::ProcessingError);
        } else if (row.errorCount != 0) {
            row.status = statusText(PostStatus::PostedToDmsWithErrors);
            row.errorMessage = o.errorText;
        } else {
            row.status = statusText(PostStatus::PostedToDms);
        }
        return row;
    }
    // Amounts and the error count are read only once a header got an id; otherwise they stay empty
    // and zero.
    if (!o.transId.isEmpty()) {
        row.creditAmount = amount(v.value(QStringLiteral("TransWIP_CreditAmt")));
        row.debitAmount = amount(v.value(QStringLiteral("TransWIP_DebitAmt")));
        const QString count = v.value(QStringLiteral("ErrWIP_ErrCnt"));
        row.errorCount = count.isEmpty() ? 0 : count.toInt();
    }
    const bool errors = row.errorCount != 0;
    // Example: a validation with ErrWIP_ErrCnt "2" and no failure kind gives "Validated with
    // Error(s)"; any failure kind or connect failure wins over validation, and a refused header
    // without either reads as an invalid group or IP.
    if (o.transId.isEmpty() || o.rejected || validating || o.headerRefused) {
        row.errorMessage = o.errorText.isEmpty() ? errMsgs : o.errorText;
        if (o.failureKind == 1)
            row.status = statusText(PostStatus::ProcessingError);
        else if (o.failureKind == 2)
            row.status = statusText(PostStatus::ApplicationError);
        else if (o.failureKind == 3)
            row.status.clear();
        else if (o.connectFailed)
            row.status = statusText(PostStatus::MoxConnectionFailure);
        else if (validating && !o.invalidGroup)
            row.status = statusText(errors ? PostStatus::ValidatedWithErrors : PostStatus::ValidationSuccessful);
        else if (o.invalidGroup)
            row.status = statusText(PostStatus::InvalidGroupOrIp);
        else
            row.status = statusText(PostStatus::RejectedWithErrors);
    } else if (errors) {
        row.status = statusText(PostStatus::PostedToWipWithErrors);
        row.errorMessage = errMsgs;
    } else {
        // A clean post reads as posted to G/L only with PostingOption P; any other option reads as
        // posted to WIP.
        const QString option = m_tables.setting(Table::Adp, QStringLiteral("PostingOption"));
        row.status = statusText(option == QLatin1String("P") ? PostStatus::PostedToGL : PostStatus::PostedToWip);
    }
    return row;
}

QDate TAcctPosting::overnightDay(const QDate& lastOvernight, const QDate& processingDate)
{
    // Uses the last overnight date itself when it is valid, otherwise the day before
    // processingDate.
    return lastOvernight.isValid() ? lastOvernight : processingDate.addDays(-1);
}

bool TAcctPosting::PostOvernight(const QDate& lastOvernight, const QDate& processingDate, TAcctPostStatus::Row* row)
{
    // Returns false without posting when the interface is off, is not set to post overnight, or no
    // valid day results.
    if (!m_tables.InterfaceEnabled() || !m_tables.PostsOvernight())
        return false;
    const QDate day = overnightDay(lastOvernight, processingDate);
    if (!day.isValid())
        return false;
    const bool wasSilent = m_silent;
    // Silence is forced for the run so that no prompt is shown, and the previous setting is
    // restored afterwards.
    m_silent = true;
    const TAcctPostStatus::Row posted = PostDay(day.toString(QStringLiteral("MM/dd/yyyy")));
    m_silent = wasSilent;
    if (row)
        *row = posted;
    return true;
}

TAcctPostStatus::Row TAcctPosting::PostDay(const QString& day)
{
    const QDate date = QDate::fromString(day, QStringLiteral("MM/dd/yyyy"));
    // Only mm/dd/yyyy text is accepted; anything else throws before any file or host call.
    if (!date.isValid())
        throw RazError(QStringLiteral("Not a date: %1").arg(day));
    const bool rr = m_tables.activeInterface() == Interface::Rr;
    TAcctPostStatus::Row existing;
    // With the interface disabled, the stored row is returned unchanged, or an empty row when none
    // exists.
    if (!m_tables.InterfaceEnabled()) {
        TAcctPostStatus::find(day, &existing);
        return existing;
    }
    show(QStringLiteral("Posting Template:"), QStringLiteral("Now inspecting posting templates"));
    // Changed templates go out first; the result is not checked, so a failed send does not stop
    // the posting.
    SendTemplates(true);
    const QString option = rr ? QString() : m_tables.setting(Table::Adp, QStringLiteral("PostingOption"));
    // Rr has no posting option, so it never validates; for Adp, V validates, P posts and any other
    // value saves.
    const bool validating = option == QLatin1String("V");
    const QString action = validating ? QStringLiteral("Validating") : option == QLatin1String("P") ? QStringLiteral("Posting") : QStringLiteral("Saving");

    // Every exchange file is cleared first, so an earlier day's requests and replies cannot end up
    // in this day's memos.
    for (const QString& f : {kUserReq, kUserRep, kStartReq, kStartRep, kDetailReq, kDetailRep, kCommitReq, kCommitRep,
                             kErrorReq, kErrorRep, kDocReq, kDocRep})
        QFile::remove(path(f));
    show(QStringLiteral("Accounting Interface:"), QStringLiteral("Generating posting request for %1").arg(day));
    QString text;
    QHash<QString, QString> paths;
    for (const QString& f : {kErrorReq, kCommitReq, kDocReq, kDetailReq, kStartReq, kUserReq})
        paths.insert(f, path(f));
    // The host link writes the day's requests, for the day as yyyyMMdd, into the given paths; a
    // positive result is an error, with 1 giving kind 1 and any other value kind 2.
    const int r = m_link.HlinkGeneratePosting(m_tables.cmf(), date.toString(QStringLiteral("yyyyMMdd")),
                                              rr ? QStringLiteral("RR") : QStringLiteral("ADP"), text, paths);
    Outcome o;
    if (r > 0) {
        const QString failed = QStringLiteral("Unable to generate posting transaction for Company %1").arg(m_tables.cmf());
        const QString full = failureKindText(r) + QLatin1Char('\n') + text + QStringLiteral("\n\n") + failed;
        if (!m_silent)
            Prompt::current().error(full);
        log(full);
        o.errorText = text;
        o.failureKind = r == 1 ? 1 : 2;
    } else if (QFile::exists(path(kStartReq))) {
        if (rr) {
            rrExchange(o);
        } else if (userCheck(o)) {
            adpExchange(o, validating, action);
        }
    }
    // The user check request carries the DMS password, so it is removed on every path, even when
    // the check never ran.
    QFile::remove(path(kUserReq));
    // A refused header keeps a day's earlier row that had a status.
    if (o.headerRefused && TAcctPostStatus::find(day, &existing) && !existing.status.isEmpty())
        return existing;
    const TAcctPostStatus::Row row = statusRow(day, o, validating);
    // The row is written even for a failure, so the table shows the latest attempt unless a
    // refused header kept an earlier status.
    TAcctPostStatus::replace(row);
    return row;
}

} // namespace raz::acct
