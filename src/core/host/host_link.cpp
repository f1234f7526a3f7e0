/*
 * Implements the host link over HostTransport. Every request goes through call, which attaches the
 * sign-on token when asked, drops it when the host answers 401, and records any error text in
 * m_lastMessage. A successful sign-on fills the token, its expiry and the identity fields. Most
 * other requests first check isSignedOn() and reuse that state, while the region and PC identifier
 * are kept after their first successful answer. Sessions, file downloads written through
 * QSaveFile, messages and accounting tables follow the same shape: a JSON request, a checked
 * reply, and either a result or a failure text.
 */
#include "host/host_link.h"

#include "app/clock.h"
#include "app/prompt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QSaveFile>
#include <QSysInfo>

namespace raz {

namespace {

// CMF and user names are compared and sent trimmed and upper-cased, so " abc " and "ABC" count as
// the same.
QString upper(const QString& s)
{
    return s.trimmed().toUpper();
}

} // namespace

// A null dialogs pointer makes m_declining the provider, so m_dialogs is never null.
THostLink::THostLink(HostLinkSettings settings, const QString& logPath, THostLinkDialogs* dialogs)
    : m_settings(std::move(settings)),
      m_log(logPath),
      m_transport(m_settings, &m_log),
      m_socket(&m_log),
      m_dialogs(dialogs ? dialogs : &m_declining)
{
}

THostLink::~THostLink()
{
    // Ends an open session; the host is told only while the link is still signed on.
    HlinkMoxHostClose();
}

HostTransport::Reply THostLink::call(const QByteArray& method, const QString& path, const QJsonObject* body,
                                     bool withToken, const QUrlQuery& query)
{
    // Only a request that carried the token can lose it on a 401. A successful reply does not
    // clear m_lastMessage here; the callers that want that do it themselves.
    HostTransport::Reply reply = m_transport.call(method, path, body, withToken ? m_token : QString(), query);
    // A token the host no longer accepts is of no further use.
    if (withToken && reply.reached && reply.status == 401)
        dropToken();
    if (!reply.ok())
        m_lastMessage = reply.error;
    return reply;
}

bool THostLink::fail(const QString& text, bool show)
{
    // Always returns false, so callers can write "return fail(...)". With show false, the text is
    // only recorded.
    m_lastMessage = text;
    if (show)
        Prompt::current().error(text);
    return false;
}

void THostLink::dropToken()
{
    m_token.clear();
    m_tokenExpires = QDateTime();
}

QString THostLink::machineIdentifier() const
{
    // A machine without a unique identifier falls back to its host name. The SHA-256 hex digest is
    // always 64 characters.
    QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        id = QSysInfo::machineHostName().toUtf8();
    // The host sees a digest only, never the machine's own identifier.
    return QString::fromLatin1(QCryptographicHash::hash("raz-terminal:" + id, QCryptographicHash::Sha256).toHex());
}

// ---- Terminal ----

void THostLink::HlinkInitTerminal2(const QString& cmf, const QString& product)
{
    // Kept apart from the signed-on CMF; HlinkGetCMF answers with this one before sign-on.
    m_terminalCmf = upper(cmf);
    m_product = product;
    m_log.note(QStringLiteral("terminal initialised for CMF %1").arg(m_terminalCmf));
}

void THostLink::HlinkInitialize(const QString& application, const QString& key)
{
    Q_UNUSED(key) // the link keeps no registry values on this platform
    m_application = application;
}

// ---- Sign-on ----

bool THostLink::HlinkPreAuthenticate(const QString& cmf, const QString& user, const QString& password,
                                     const QString& key, const QString& product)
{
    // The CMF and user are upper-cased and the password is sent as given. The identity fields
    // stored below come from the host's reply, not from these arguments.
    Q_UNUSED(key)
    const QJsonObject body{{QStringLiteral("cmf"), upper(cmf)},
                           {QStringLiteral("user"), upper(user)},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("product"), product}};
    const auto reply = call("POST", QStringLiteral("/v1/signon"), &body);
    if (!reply.ok())
        return fail(reply.error, true);
    const QString token = reply.body.value(QStringLiteral("token")).toString();
    if (token.isEmpty())
        return fail(QStringLiteral("The host accepted the sign-on but sent no token."), true);
    // An earlier, different token is kept so HlinkClearReplacedToken can end it on the host later.
    if (!m_token.isEmpty() && m_token != token)
        m_replacedToken = m_token;
    m_token = token;
    // expiresIn counts seconds from now, so 3600 puts the expiry one hour after the reply.
    m_tokenExpires = Clock::now().addSecs(reply.body.value(QStringLiteral("expiresIn")).toInteger());
    m_cmf = reply.body.value(QStringLiteral("cmf")).toString();
    m_user = reply.body.value(QStringLiteral("user")).toString();
    m_displayName = reply.body.value(QStringLiteral("displayName")).toString();
    m_jurisdiction = reply.body.value(QStringLiteral("jurisdiction")).toString();
    m_lastPassword = password;
    if (!product.isEmpty())
        m_product = product;
    m_lastMessage.clear();
    return true;
}

bool THostLink::HlinkIsAuthPrefExist()
{
    if (!isSignedOn())
        return fail(QStringLiteral("Not signed on to the host."), false);
    // A refused request reads the same as "no preference", false, and is recorded only in
    // m_lastMessage.
    const auto reply = call("GET", QStringLiteral("/v1/user"), nullptr, true);
    return reply.ok() && reply.body.value(QStringLiteral("authPrefExists")).toBool();
}

bool THostLink::HlinkMoxAuthPref()
{
    if (!isSignedOn())
        return fail(QStringLiteral("Not signed on to the host."), true);
    const auto answer = m_dialogs->authPreference(m_user);
    // A cancelled dialog returns false without setting m_lastMessage.
    if (!answer)
        return false;
    const QJsonObject body{{QStringLiteral("method"), answer->method}, {QStringLiteral("contact"), answer->contact}};
    const auto reply = call("PUT", QStringLiteral("/v1/user/authpref"), &body, true);
    if (!reply.ok())
        return fail(reply.error, true);
    return true;
}

bool THostLink::HlinkMoxResetPassword(const QString& path, const QString& cmf, const QString& user,
                                      const QString& product, const QString& key)
{
    Q_UNUSED(product)
    Q_UNUSED(key)
    const QString kind = upper(path);
    if (kind != QLatin1String("A") && kind != QLatin1String("P"))
        return fail(QStringLiteral("Unknown password reset path \"%1\".").arg(path), true);
    const QJsonObject request{{QStringLiteral("cmf"), upper(cmf)},
                              {QStringLiteral("user"), upper(user)},
                              {QStringLiteral("path"), kind}};
    const auto started = call("POST", QStringLiteral("/v1/password/reset"), &request);
    if (!started.ok())
        return fail(started.error, true);
    const auto answer = m_dialogs->passwordReset(kind, started.body.value(QStringLiteral("message")).toString());
    if (!answer)
        return false;
    // A mismatch stops before the confirmation is sent, so the host never sees it.
    if (answer->newPassword != answer->confirmation)
        return fail(QStringLiteral("The new password and its confirmation differ."), true);
    const QJsonObject confirm{{QStringLiteral("cmf"), upper(cmf)},
                              {QStringLiteral("user"), upper(user)},
                              {QStringLiteral("code"), answer->code},
                              {QStringLiteral("newPassword"), answer->newPassword}};
    const auto done = call("POST", QStringLiteral("/v1/password/reset/confirm"), &confirm);
    if (!done.ok())
        return fail(done.error, true);
    Prompt::current().information(done.body.value(QStringLiteral("message")).toString());
    return true;
}

int THostLink::HlinkMoxHostUpdatePw(const QString& cmf, const QString& product, const QString& user)
{
    Q_UNUSED(product)
    const auto answer = m_dialogs->passwordUpdate(upper(cmf), upper(user));
    if (!answer)
        return UpdatePwAborted;
    if (answer->newPassword != answer->confirmation) {
        fail(QStringLiteral("The new password and its confirmation differ."), true);
        return UpdatePwFailed;
    }
    const QJsonObject body{{QStringLiteral("cmf"), upper(cmf)},
                           {QStringLiteral("user"), upper(user)},
                           {QStringLiteral("oldPassword"), answer->oldPassword},
                           {QStringLiteral("newPassword"), answer->newPassword}};
    const auto reply = call("POST", QStringLiteral("/v1/password/update"), &body);
    if (reply.ok()) {
        // The remembered password changes only when the update was for the signed-on CMF and user.
        if (upper(user) == m_user && upper(cmf) == m_cmf)
            m_lastPassword = answer->newPassword;
        return UpdatePwDone;
    }
    fail(reply.error, true);
    // Refusals the host gives for a password change; anything else is not one
    // this link knows.
    if (!reply.reached || reply.status == 401 || reply.status == 422 || reply.status == 423)
        return UpdatePwFailed;
    return UpdatePwUnrecognized;
}

// ---- Tokens and tickets ----

void THostLink::HlinkClearToken()
{
    // The local token is dropped whether or not the host accepted the DELETE.
    if (isSignedOn())
        call("DELETE", QStringLiteral("/v1/token"), nullptr, true);
    dropToken();
}

THostLink::SignOnState THostLink::signOnState() const
{
    // A snapshot of every sign-on field, for restoreSignOn to put back later; the session and the
    // replaced token are not part of it.
    return {m_token, m_cmf, m_user, m_displayName, m_jurisdiction, m_lastPassword, m_product, m_tokenExpires};
}

void THostLink::restoreSignOn(const SignOnState& state)
{
    // The transport is called directly so that a failure neither overwrites m_lastMessage nor
    // drops a token. A held token different from the restored one is ended on the host first.
    if (!m_token.isEmpty() && m_token != state.token)
        m_transport.call("DELETE", QStringLiteral("/v1/token"), nullptr, m_token);
    m_token = state.token;
    m_tokenExpires = state.tokenExpires;
    m_cmf = state.cmf;
    m_user = state.user;
    m_displayName = state.displayName;
    m_jurisdiction = state.jurisdiction;
    m_lastPassword = state.lastPassword;
    m_product = state.product;
    // A replaced token is forgotten here without being deleted on the host.
    m_replacedToken.clear();
}

void THostLink::HlinkClearReplacedToken()
{
    // The token is forgotten even when the host refuses the DELETE, so the call is made only once.
    if (m_replacedToken.isEmpty())
        return;
    m_transport.call("DELETE", QStringLiteral("/v1/token"), nullptr, m_replacedToken);
    m_replacedToken.clear();
}

QString THostLink::HlinkGetToken(const QString& cmf, const QString& product, const QString& user)
{
    Q_UNUSED(product)
    if (!isSignedOn() || upper(cmf) != m_cmf || upper(user) != m_user)
        return {};
    // An expiry already passed drops the token locally without asking the host.
    if (m_tokenExpires.isValid() && Clock::now() >= m_tokenExpires) {
        dropToken();
        m_lastMessage = QStringLiteral("The sign-on token has expired.");
        return {};
    }
    // The host has the last word: it may have ended the sign-on.
    const auto reply = call("GET", QStringLiteral("/v1/token"), nullptr, true);
    // A 401 here has already dropped the token inside call, so later requests will also see the
    // link as signed off.
    return reply.ok() ? m_token : QString();
}

QString THostLink::HlinkGetTicket(const QString& service)
{
    if (!isSignedOn()) {
        fail(QStringLiteral("Not signed on to the host."), false);
        return {};
    }
    // Unlike the session requests, the service name is upper-cased before sending.
    const QJsonObject body{{QStringLiteral("service"), upper(service)}};
    const auto reply = call("POST", QStringLiteral("/v1/tickets"), &body, true);
    return reply.ok() ? reply.body.value(QStringLiteral("ticket")).toString() : QString();
}

// ---- Terminal information ----

QString THostLink::HlinkGetCMF() const
{
    // The signed-on CMF takes precedence over the one set by HlinkInitTerminal2.
    return isSignedOn() ? m_cmf : m_terminalCmf;
}

QString THostLink::HlinkGetRegion()
{
    // The region is asked for only while it is still empty; a failed request leaves it empty, so
    // the next call tries again.
    if (m_region.isEmpty()) {
        const auto reply = call("GET", QStringLiteral("/v1/host"));
        if (reply.ok())
            m_region = reply.body.value(QStringLiteral("region")).toString();
    }
    return m_region;
}

QDateTime THostLink::HlinkGetFileDateTime(const QString& path)
{
    if (!isSignedOn()) {
        fail(QStringLiteral("Not signed on to the host."), false);
        return QDateTime();
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("path"), path);
    const auto reply = call("GET", QStringLiteral("/v1/files/info"), nullptr, true, query);
    if (!reply.ok())
        return QDateTime();
    // The ISO text becomes UTC. An unparsable or missing value stays an invalid time, which
    // HlinkGetFileDateTimeString turns into an empty string.
    QDateTime modified = QDateTime::fromString(reply.body.value(QStringLiteral("modified")).toString(), Qt::ISODate);
    return modified.toUTC();
}

QString THostLink::HlinkGetFileDateTimeString(const QString& path)
{
    const QDateTime modified = HlinkGetFileDateTime(path);
    // 14 digits, year to second, in UTC.
    return modified.isValid() ? modified.toString(QStringLiteral("yyyyMMddHHmmss")) : QString();
}

bool THostLink::HlinkGetFile(const QString& path, const QString& target)
{
    if (!isSignedOn())
        return fail(QStringLiteral("Not signed on to the host."), false);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("path"), path);
    const auto reply = call("GET", QStringLiteral("/v1/files/content"), nullptr, true, query);
    if (!reply.ok())
        return false;
    const QByteArray data = QByteArray::fromBase64(reply.body.value(QStringLiteral("data")).toString().toLatin1());
    // A missing size reads as -1, which no decoded length matches. toHex gives lower-case digits,
    // so the host's sha256 must be lower-case hex to be accepted.
    const qint64 size = qint64(reply.body.value(QStringLiteral("size")).toDouble(-1));
    const QByteArray digest = reply.body.value(QStringLiteral("sha256")).toString().toLatin1();
    if (data.size() != size || QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() != digest)
        return fail(QStringLiteral("The file %1 arrived incomplete (%2 of %3 bytes).").arg(path).arg(data.size()).arg(size), false);
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        return fail(QStringLiteral("%1: %2").arg(target, out.errorString()), false);
    return true;
}

QString THostLink::HlinkPCID()
{
    const QString cmf = HlinkGetCMF();
    if (cmf.isEmpty())
        return {};
    // The identifier is cached per CMF, and a change of CMF asks the host again. A failed request
    // returns empty and leaves the cache as it was, so the next call retries.
    if (m_pcid.isEmpty() || m_pcidCmf != cmf) {
        const QJsonObject body{{QStringLiteral("cmf"), cmf},
                               {QStringLiteral("machine"), machineIdentifier()},
                               {QStringLiteral("product"), m_product}};
        const auto reply = call("POST", QStringLiteral("/v1/terminal"), &body);
        if (!reply.ok())
            return {};
        m_pcid = reply.body.value(QStringLiteral("pcid")).toString();
        m_pcidCmf = cmf;
    }
    return m_pcid;
}

// ---- Messages and updates ----

void THostLink::HlinkEnableMessage(const QString& cmf)
{
    // Overrides the signed-on CMF for message checks; left empty, the signed-on CMF is used.
    m_messageCmf = upper(cmf);
}

bool THostLink::HlinkMessagePending()
{
    const QString cmf = m_messageCmf.isEmpty() ? m_cmf : m_messageCmf;
    if (!isSignedOn() || cmf.isEmpty())
        return false;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("cmf"), cmf);
    const auto reply = call("GET", QStringLiteral("/v1/messages/pending"), nullptr, true, query);
    // Any failure reads as no messages pending.
    return reply.ok() && reply.body.value(QStringLiteral("count")).toInt() > 0;
}

void THostLink::HlinkViewMsg()
{
    const QString cmf = m_messageCmf.isEmpty() ? m_cmf : m_messageCmf;
    if (!isSignedOn() || cmf.isEmpty()) {
        fail(QStringLiteral("Not signed on to the host."), true);
        return;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("cmf"), cmf);
    const auto reply = call("GET", QStringLiteral("/v1/messages"), nullptr, true, query);
    if (!reply.ok()) {
        fail(reply.error, true);
        return;
    }
    QStringList texts;
    QJsonArray ids;
    for (const QJsonValue& m : reply.body.value(QStringLiteral("messages")).toArray()) {
        texts << m.toObject().value(QStringLiteral("text")).toString();
        ids.append(m.toObject().value(QStringLiteral("id")));
    }
    // The dialog is shown even for an empty list. Messages are marked read only when there were
    // ids, and a failure to mark them is recorded only in m_lastMessage.
    m_dialogs->showMessages(texts);
    if (!ids.isEmpty()) {
        const QJsonObject body{{QStringLiteral("cmf"), cmf}, {QStringLiteral("ids"), ids}};
        call("POST", QStringLiteral("/v1/messages/read"), &body, true);
    }
}

void THostLink::HlinkUpdatePending(bool& pending)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), m_product);
    // The check is sent without the token, so it also works before sign-on. Any failure reads as
    // no update pending.
    const auto reply = call("GET", QStringLiteral("/v1/update"), nullptr, false, query);
    pending = reply.ok() && reply.body.value(QStringLiteral("pending")).toBool();
}

bool THostLink::HlinkConfiguration()
{
    HostLinkSettings edited = m_settings;
    // The dialog edits a copy, so cancelling leaves no trace in the link or the saved settings.
    if (!m_dialogs->configuration(edited))
        return false;
    edited.save();
    // Takes effect for the next link the program builds; this one keeps its
    // connection and sign-on.
    return true;
}

// ---- Sessions ----

int THostLink::HlinkMoxHostOpen(int mode, const QString& user, const QString& product)
{
    // The results are: not signed on before any request; no answer when the host is unreached; not
    // signed on for a 401; refused for any other error. A session number missing from the reply is
    // stored as -1.
    if (!isSignedOn()) {
        m_lastMessage = QStringLiteral("Not signed on to the host.");
        return OpenNotSignedOn;
    }
    // Any earlier session is closed first, so the link holds at most one.
    HlinkMoxHostClose();
    const QJsonObject body{{QStringLiteral("mode"), mode},
                           {QStringLiteral("user"), upper(user)},
                           {QStringLiteral("product"), product}};
    const auto reply = call("POST", QStringLiteral("/v1/sessions"), &body, true);
    if (!reply.reached)
        return OpenNoAnswer;
    if (!reply.ok())
        return reply.status == 401 ? OpenNotSignedOn : OpenRefused;
    m_session = reply.body.value(QStringLiteral("session")).toInteger(-1);
    return OpenDone;
}

void THostLink::HlinkMoxHostClose()
{
    // The session number is cleared before the DELETE, so it is forgotten even when the request
    // fails or the link is no longer signed on.
    if (m_session < 0)
        return;
    const qint64 session = m_session;
    m_session = -1;
    if (isSignedOn())
        call("DELETE", QStringLiteral("/v1/sessions/%1").arg(session), nullptr, true);
}

int THostLink::HlinkMoxHostSendRcv(QString& buffer, quint16& length, const QString& cmf, const QString& terminal)
{
    if (m_session < 0 || !isSignedOn()) {
        m_lastMessage = QStringLiteral("No host session is open.");
        return SendRcvNoSession;
    }
    // At most SendRcvBufferSize characters are sent, and fewer when length is smaller. The CMF is
    // cut to 8 characters.
    const QString request = buffer.left(qMin<int>(length, SendRcvBufferSize));
    const QJsonObject body{{QStringLiteral("cmf"), upper(cmf).left(8)},
                           {QStringLiteral("terminal"), terminal},
                           {QStringLiteral("message"), request}};
    const auto reply = call("POST", QStringLiteral("/v1/sessions/%1/exchange").arg(m_session), &body, true);
    // Lost means the request went out but no reply came back, so the host may have acted on it.
    if (!reply.reached && reply.delivered)
        return SendRcvLost;
    if (!reply.ok())
        return SendRcvFailed;
    const int result = reply.body.value(QStringLiteral("result")).toInt();
    const QString text = reply.body.value(result == SendRcvMessage ? QStringLiteral("message") : QStringLiteral("reply"))
                             .toString();
    // Only the reply and message results are accepted; the reply text is read from a different
    // member for each of them.
    if (result != SendRcvReply && result != SendRcvMessage) {
        m_lastMessage = QStringLiteral("The host answered the exchange with result %1.").arg(result);
        return SendRcvFailed;
    }
    if (text.size() > SendRcvBufferSize) {
        // A longer reply would be cut off in the middle of a field.
        m_lastMessage = QStringLiteral("The host's reply is %1 characters long; the exchange buffer holds %2.")
                            .arg(text.size())
                            .arg(SendRcvBufferSize);
        return SendRcvFailed;
    }
    // buffer and length change only on success; every failure leaves the caller's request in
    // place.
    buffer = text;
    length = quint16(text.size());
    m_lastMessage.clear();
    return result;
}

} // namespace raz

// ---- Accounting ----

namespace raz {

namespace {

// 0 for success, 1 when the host was unreached or answered 5xx, 2 for any other refusal. The
// message is capped at 255 characters, with a prefix when nothing answered. The callers add 3 for
// not signed on.
int acctResult(const HostTransport::Reply& reply, QString& message)
{
    if (reply.ok())
        return 0;
    message = (reply.reached ? reply.error : QStringLiteral("No answer from the host: ") + reply.error).left(255);
    return !reply.reached || reply.status >= 500 ? 1 : 2;
}

QString acctMember(const QString& code)
{
    // The send and get requests use the same choice of member, so a table written with one reads
    // back with the other.
    return code == QLatin1String("ADP") || code == QLatin1String("RR") ? QStringLiteral("settingsPassword")
                                                                         : QStringLiteral("text");
}

} // namespace

int THostLink::HlinkSendAcctTable(const QString& cmf, const QString& code, const QString& path, QString& message)
{
    if (!isSignedOn()) {
        message = QStringLiteral("Not signed on to the host.");
        return 3;
    }
    // The file is read whole and sent as UTF-8 text; failing to open it gives 2 with the file's
    // error text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        message = (path + QStringLiteral(": ") + file.errorString()).left(255);
        return 2;
    }
    const QJsonObject body{{QStringLiteral("cmf"), cmf},
                           {QStringLiteral("table"), code},
                           {acctMember(code), QString::fromUtf8(file.readAll())}};
    return acctResult(call("POST", QStringLiteral("/v1/acct/tables"), &body, true), message);
}

int THostLink::HlinkGetAcctTable(const QString& cmf, const QString& code, const QString& path, QString& message)
{
    if (!isSignedOn()) {
        message = QStringLiteral("Not signed on to the host.");
        return 3;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("cmf"), cmf);
    query.addQueryItem(QStringLiteral("table"), code);
    const auto reply = call("GET", QStringLiteral("/v1/acct/tables"), nullptr, true, query);
    if (const int r = acctResult(reply, message))
        return r;
    QSaveFile out(path);
    // A reply without the member writes an empty file.
    const QByteArray data = reply.body.value(acctMember(code)).toString().toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        message = (path + QStringLiteral(": ") + out.errorString()).left(255);
        return 2;
    }
    return 0;
}

int THostLink::HlinkGeneratePosting(const QString& cmf, const QString& day, const QString& interfaceCode, QString& message,
                                    const QHash<QString, QString>& paths)
{
    if (!isSignedOn()) {
        message = QStringLiteral("Not signed on to the host.");
        return 3;
    }
    const QJsonObject body{{QStringLiteral("cmf"), cmf}, {QStringLiteral("day"), day}, {QStringLiteral("interface"), interfaceCode}};
    const auto reply = call("POST", QStringLiteral("/v1/acct/posting"), &body, true);
    if (const int r = acctResult(reply, message))
        return r;
    // The requests carry the DMS user's password: their member names end in "password".
    const QJsonObject files = reply.body.value(QStringLiteral("filesPassword")).toObject();
    // Only files whose key appears in paths are written. The first write that fails stops the
    // loop, and files already committed stay written.
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString target = paths.value(it.key());
        if (target.isEmpty())
            continue;
        QSaveFile out(target);
        const QByteArray data = it.value().toString().toUtf8();
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
            message = (target + QStringLiteral(": ") + out.errorString()).left(255);
            return 2;
        }
    }
    return 0;
}

} // namespace raz
