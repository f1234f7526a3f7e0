/*
 * Builds the shared header of name=value messages from the transmission settings and judges the
 * host's answer to one. send passes the list to listExchange and then reads TransStat, Msg1 to
 * Msg10 and LienCheck back from that same list.
 */
#include "host/list_message.h"

#include "app/prompt.h"
#include "host/dm_host.h"
#include "host/transmission_settings.h"

namespace raz {

NameValueList TListMessage::header(const TransmissionSettings& s, const QString& messageClass, const QString& transType)
{
    NameValueList list;
    // The message class is appended to the state code, so a state code "TX" with Inquiry becomes
    // "TX02".
    list.setValue(QStringLiteral("StateCode"), s.stateCode + messageClass);
    list.setValue(QStringLiteral("CompanyCode"), s.cmf);
    list.setValue(QStringLiteral("UserID"), s.user);
    list.setValue(QStringLiteral("TransType"), transType);
    list.setValue(QStringLiteral("Dealer"), s.dealer);
    list.setValue(QStringLiteral("Version"), s.version);
    return list;
}

QString TListMessage::statusText(const QString& status)
{
    // Only the first character counts, after trimming: " 3" and "31" both give "No records
    // available".
    const QString first = status.trimmed().left(1);
    if (first == QLatin1String("0"))
        return {};
    if (first == QLatin1String("1"))
        return QStringLiteral("Fatal Edit Error");
    if (first == QLatin1String("2"))
        return QStringLiteral("Data Base not available");
    if (first == QLatin1String("3"))
        return QStringLiteral("No records available");
    // Any other first character, or an empty status, gives the unknown text with the trimmed
    // status inside the parentheses.
    return QStringLiteral("Unknown Status (") + status.trimmed() + QStringLiteral(") returned.");
}

TListMessage::Result TListMessage::send(TdmHost& host, NameValueList& list, int layout, QStringList* messages)
{
    Result r;
    QString failure;
    r.exchange = host.listExchange(list, layout, &failure);
    // Status and messages are read only from an actual reply; any other exchange result keeps
    // accepted false and shows only the failure text, if there is one.
    if (r.exchange == TdmHost::Reply) {
        r.status = list.value(QStringLiteral("TransStat")).trimmed();
        const QString first = r.status.left(1);
        // Refusal depends on the first character alone, so "3" (no records) and unknown statuses
        // still count as accepted.
        r.accepted = first != QLatin1String("1") && first != QLatin1String("2");
        const QString text = statusText(r.status);
        if (!text.isEmpty())
            r.lines << text;
        for (int i = 1; i <= 10; ++i) {
            const QString m = list.value(QStringLiteral("Msg%1").arg(i)).trimmed();
            if (!m.isEmpty())
                r.lines << m;
        }
        // trimLevel can be true only on a refusal whose reply marks LienCheck "X".
        r.trimLevel = !r.accepted && list.value(QStringLiteral("LienCheck")).trimmed() == QLatin1String("X");
    } else if (!failure.isEmpty()) {
        r.lines << failure;
    }
    // Status "0" with no host messages, or a failed exchange without failure text, shows and
    // appends nothing.
    if (r.lines.isEmpty())
        return r;
    // When a list is given, the lines are collected there and nothing is shown, whatever the
    // outcome.
    if (messages)
        *messages << r.lines;
    else if (r.accepted)
        Prompt::current().information(r.lines.join(QLatin1Char('\n')));
    else
        Prompt::current().error(r.lines.join(QLatin1Char('\n')));
    return r;
}

} // namespace raz
