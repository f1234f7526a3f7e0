/*
 * Turns host message text into a HostRequest and builds the matching HostReply. readRequest picks
 * the layout from the transaction code and hands parsing to TParse. HostReply starts from the
 * request's header values, takes what the host sets plus up to ten escaped message lines, and
 * writes them back out by the same layout through TParse. The money and date helpers convert
 * between list-side text and cents or QDate.
 */
#include "host_message.h"

#include "app/raz_error.h"
#include "host/message_mask.h"
#include "host/parse.h"

namespace raz::testhost {

namespace {

// Characters a message value cannot hold on the wire.
bool reserved(QChar c, bool list)
{
    // The client removes every "-" from list replies before reading them.
    return c == QLatin1Char('$') || c == QLatin1Char('^') || c == QLatin1Char('%') || c == QLatin1Char('=')
        || (list && c == QLatin1Char('-'));
}

// In list replies each reserved character becomes "=" plus its code in two upper-case hex digits,
// so "$" (0x24) is written "=24" and "-" is written "=2D". In other replies the reserved
// characters other than "=" become a space.
QString escapeMessage(const QString& text, bool list)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!reserved(c, list)) {
            out += c;
        } else if (list) {
            // "=" and two digits: first x 16 + second.
            out += QStringLiteral("=%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            out += QLatin1Char(c == QLatin1Char('=') ? '=' : ' ');
        }
    }
    return out;
}

} // namespace

// The closing "%" is checked first, so a truncated message fails before any layout lookup. An
// unknown transaction code makes layoutOf return a negative value, which is reported as an error.
HostRequest readRequest(const QString& text)
{
    if (!text.endsWith(QLatin1Char('%')))
        throw RazError(QStringLiteral("The host received an incomplete message (no closing \"%\")."));
    HostRequest request;
    request.transType = messagemask::transTypeOf(text);
    request.layout = messagemask::layoutOf(request.transType);
    if (request.layout < 0)
        throw RazError(QStringLiteral("The host does not know the transaction type \"%1\".").arg(request.transType));
    TParse codec;
    codec.parseIntoList(request.fields, text, request.layout);
    // A MAIN request whose PlateTagCode is "AC" is read a second time by layout 1. The fields are
    // cleared first so that values from the first reading do not survive.
    if (request.transType == QLatin1String("MAIN") && request.upper(QStringLiteral("PlateTagCode")) == QLatin1String("AC")) {
        request.layout = 1;
        request.fields.clear();
        codec.parseIntoList(request.fields, text, 1);
    }
    return request;
}

// The reply keeps a reference to the request, and text() reads its layout. The request must
// therefore outlive the reply.
HostReply::HostReply(const HostRequest& request, bool listReply) : m_request(request), m_list(listReply)
{
    // The header a reply repeats.
    static const char* const echoed[] = {"StateCode", "CompanyCode", "CompCode", "TransType", "TranType",
                                         "Version",   "Control",     "Reference", "Requestor"};
    for (const char* name : echoed) {
        const QString v = request.value(QString::fromLatin1(name));
        if (!v.isEmpty())
            m_fields.setValue(QString::fromLatin1(name), v);
    }
}

void HostReply::addMessage(const QString& text)
{
    // Only ten messages fit, named Msg1 to Msg10. Further messages and blank ones are dropped
    // without notice, and the count counts only the messages that were stored.
    if (m_messages >= 10 || text.trimmed().isEmpty())
        return;
    ++m_messages;
    QString line = text.trimmed().left(80);
    m_fields.setValue(QStringLiteral("Msg%1").arg(m_messages), escapeMessage(line, m_list));
}

void HostReply::addMessages(const QStringList& texts)
{
    for (const QString& t : texts)
        addMessage(t);
}

QString HostReply::text() const
{
    TParse codec;
    return codec.buildFromList(m_fields, m_request.layout);
}

QString moneyText(qint64 cents)
{
    // The sign is split off so that the cents part stays positive. For example, -1234 gives
    // "-12.34" and 5 gives "0.05".
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 a = cents < 0 ? -cents : cents;
    return sign + QStringLiteral("%1.%2").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

bool parseMoney(const QString& text, qint64* cents)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *cents = 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return false;
    *cents = qRound64(v * 100.0);
    return true;
}

QDate parseListDate(const QString& text)
{
    const QString t = text.trimmed();
    // The formats are tried in order and the first valid one wins. The padded form comes first,
    // and the unpadded "M/d/yyyy" form is the last fallback.
    QDate d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
    return d;
}

QString listDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

} // namespace raz::testhost
