/*
 * Runs host-link messages against the simulated host for an open session through POST
 * /v1/sessions/{id}/exchange. The route checks that the session is the caller's and still open,
 * and that the message's company is the signed-on one, then calls exchange. exchange parses the
 * message and sends inquiries to m_inquiries and everything else to m_registrations inside one
 * store transaction. It then applies the "list_status" and "drop_reply" drills. An Outcome with
 * result 1 carries a reply; result 2 carries an error text.
 */
#include "exchange_service.h"

#include "host_store.h"
#include "router.h"
#include "token_store.h"
#include "user_directory.h"

#include "app/clock.h"
#include "app/raz_error.h"
#include "host/parse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace raz::testhost {

namespace {
// The exchange buffer of the host link holds this many characters.
constexpr int kMaxMessage = 4096;
} // namespace

ExchangeService::ExchangeService(HostStore& store, TokenStore& tokens, HostLedger& ledger, HostRegistry& registry)
    : m_store(store),
      m_tokens(tokens),
      m_registrations(ledger, registry, [this]() -> const FeeSchedule& { return schedule(); }),
      m_inquiries(ledger, registry)
{
}

QString ExchangeService::shippedFeeSchedule()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/testhost/FeeSchedule.txt"));
}

const FeeSchedule& ExchangeService::schedule()
{
    // The "fee_schedule" setting overrides the file shipped beside the executable.
    QString path = m_store.setting(QStringLiteral("fee_schedule"));
    if (path.isEmpty())
        path = shippedFeeSchedule();
    const QDateTime modified = QFileInfo(path).lastModified();
    // Reloads when nothing is loaded yet, the path changed, or the file's modification time
    // changed.
    if (!m_schedule || path != m_schedulePath || modified != m_scheduleTime) {
        m_schedule = FeeSchedule::load(path);
        m_schedulePath = path;
        m_scheduleTime = modified;
    }
    return *m_schedule;
}

ExchangeService::Outcome ExchangeService::exchange(const HostContext& given, int mode, const QString& message)
{
    HostContext ctx = given;
    // These settings are read for each message, so changes take effect on the next exchange.
    ctx.offline = m_store.integerSetting(QStringLiteral("transactions_offline")) != 0;
    ctx.recoveryPage = int(m_store.integerSetting(QStringLiteral("recovery_page_size")));
    ctx.pagingStuck = m_store.integerSetting(QStringLiteral("paging_stuck")) != 0;
    HostRequest request;
    try {
        // A message that cannot be read becomes result 2 before any transaction is begun.
        request = readRequest(message);
    } catch (const RazError& e) {
        return {2, e.text()};
    }
    // A mode 1 session accepts only RLST and RCVR messages.
    if (mode == 1 && request.transType != QLatin1String("RLST") && request.transType != QLatin1String("RCVR"))
        return {2, QStringLiteral("A recovery-list session takes only recovery messages (RLST, RCVR), not %1.")
                       .arg(request.transType)};
    const bool inquiry = request.transType == QLatin1String("TINQ") || request.transType == QLatin1String("NINQ")
        || request.transType == QLatin1String("EINQ") || request.layout == 1;
    // The transaction is committed before the drills, so a dropped reply still leaves the
    // registration stored.
    m_store.begin();
    try {
        Outcome out{1, inquiry ? m_inquiries.process(ctx, request) : m_registrations.process(ctx, request)};
        m_store.commit();
        const QString forced = m_store.setting(QStringLiteral("list_status")).trimmed();
        // Only list messages (layouts 1, 4 and 5, FINQ and RCVR) have TransStat replaced; the
        // reply is rebuilt in its own layout.
        const bool listMessage = request.layout == 1 || request.layout == 4 || request.layout == 5
            || request.transType == QLatin1String("FINQ") || request.transType == QLatin1String("RCVR");
        if (!forced.isEmpty() && listMessage) {
            // A drill: the reply carries the status the host's operator chose.
            NameValueList fields;
            TParse codec;
            codec.parseIntoList(fields, out.text, request.layout);
            fields.setValue(QStringLiteral("TransStat"), forced);
            out.text = codec.buildFromList(fields, request.layout);
        }
        // A drill: the registration is done and the answer is lost on the way back.
        const QString drop = m_store.setting(QStringLiteral("drop_reply")).trimmed().toUpper();
        // "*" drops the reply of every layout-0 registration; any other value drops only the one
        // whose uppercased Control field equals it.
        if (!drop.isEmpty() && !inquiry && request.layout == 0
            && (drop == QLatin1String("*") || drop == request.upper(QStringLiteral("Control"))))
            out.dropReply = true;
        return out;
    } catch (const RazError& e) {
        // A RazError from processing undoes its changes and becomes result 2 naming the
        // transaction type.
        m_store.rollback();
        return {2, QStringLiteral("The host could not process the %1 message: %2").arg(request.transType, e.text())};
    }
}

void ExchangeService::addRoutes(Router& router)
{
    router.add("POST", QStringLiteral("/v1/sessions/{id}/exchange"), [this](const HttpRequest& req,
                                                                             const Router::Params& params) {
        const Principal who = m_tokens.requirePrincipal(req);
        bool ok = false;
        // A non-numeric ID is searched as -1, which matches no session, so the caller gets a 404.
        const qint64 id = params.value(0).toLongLong(&ok);
        QSqlQuery q = m_store.exec(QStringLiteral("SELECT mode FROM sessions WHERE id = ? AND cmf = ? AND user_id = ?"
                                                  " AND closed IS NULL"),
                                   {ok ? id : -1, who.cmf, who.userId});
        if (!q.next())
            throw HttpError(404, QStringLiteral("No open session %1.").arg(params.value(0)));
        const int mode = q.value(0).toInt();
        const JsonBody body(req);
        const QString cmf = UserDirectory::key(body.text(QStringLiteral("cmf"), 8));
        const QString terminal = body.text(QStringLiteral("terminal"), 8);
        Q_UNUSED(terminal)
        const QString message = body.text(QStringLiteral("message"), kMaxMessage);
        Outcome out;
        // A company mismatch is answered as result 2 rather than as an HTTP error.
        if (cmf != who.cmf)
            out = {2, QStringLiteral("Company %1 is not the company signed on at this terminal (%2).").arg(cmf, who.cmf)};
        else
            out = exchange(HostContext{who.cmf, who.userId, Clock::today(), false}, mode, message);
        if (out.dropReply)
            return HttpResponse::dropped();
        if (out.result == 1)
            return HttpResponse::ok({{QStringLiteral("result"), 1}, {QStringLiteral("reply"), out.text}});
        return HttpResponse::ok({{QStringLiteral("result"), 2}, {QStringLiteral("message"), out.text}});
    });
}

} // namespace raz::testhost
