/*
 * Turns each host exchange into one text entry and appends it to the log file, masking secrets on
 * the way. exchange builds a header line and runs both bodies through mask, which parses the JSON
 * and walks it with maskedObject and masked, two functions that call each other down nested
 * objects and arrays. append does the file work: it keeps one older generation and stamps each
 * entry with Clock::now().
 */
#include "host/host_link_log.h"

#include "app/clock.h"
#include "host/host_link.h"
#include "host/message_mask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace raz {

namespace {

const QSet<QString>& secretMembers()
{
    static const QSet<QString> names = {
        QStringLiteral("password"), QStringLiteral("oldpassword"), QStringLiteral("newpassword"),
        QStringLiteral("token"),    QStringLiteral("ticket"),      QStringLiteral("code"),
        QStringLiteral("machine"),  QStringLiteral("pcid"),        QStringLiteral("signonaddress"),
    };
    return names;
}

bool isSecret(const QString& member)
{
    // Lowering the name makes every check ignore case, so "Token" or "PCID" match the lower-case
    // set, and "atcPassword" becomes "atcpassword", which ends with "password".
    const QString name = member.toLower();
    // Any member named as a password ("atcPassword", "proxyPassword") is one.
    return secretMembers().contains(name) || name.endsWith(QLatin1String("password"));
}

QJsonValue masked(const QJsonValue& value);

// Host messages travel as "message" (a request, or a text for the user) and
// "reply"; they carry identification numbers and birth dates, whatever their length.
bool isHostMessage(const QString& member, const QJsonValue& value)
{
    // Only string values of at most SendRcvBufferSize (4096) characters count; a longer "message"
    // falls to masked(), which, since it is over MaxValueLength, logs only its length.
    return value.isString() && (member == QLatin1String("message") || member == QLatin1String("reply"))
        && value.toString().size() <= THostLink::SendRcvBufferSize;
}

QJsonObject maskedObject(const QJsonObject& object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Secrecy is tested before the host-message check, so a secret name is replaced whole
        // whatever its value; every other value recurses through masked().
        if (isSecret(it.key()))
            out.insert(it.key(), QStringLiteral("****"));
        else if (isHostMessage(it.key(), it.value()))
            out.insert(it.key(), messagemask::mask(it.value().toString()));
        else
            out.insert(it.key(), masked(it.value()));
    }
    return out;
}

QJsonValue masked(const QJsonValue& value)
{
    // Documents carried whole (a report as Base64) tell nothing in a log but their size.
    if (value.isString() && value.toString().size() > HostLinkLog::MaxValueLength)
        return QStringLiteral("<%1 characters>").arg(value.toString().size());
    if (value.isObject())
        return maskedObject(value.toObject());
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(masked(v));
        return out;
    }
    return value;
}

} // namespace

HostLinkLog::HostLinkLog(QString path) : m_path(std::move(path)) {}

QByteArray HostLinkLog::mask(const QByteArray& json)
{
    if (json.isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Text that does not parse is logged by its size only, so "abc" becomes "<3 bytes>" and none
    // of its content reaches the file.
    if (error.error != QJsonParseError::NoError)
        return "<" + QByteArray::number(json.size()) + " bytes>";
    if (doc.isObject())
        return QJsonDocument(maskedObject(doc.object())).toJson(QJsonDocument::Compact);
    // A document that is not an object is treated as an array and masked element by element.
    return QJsonDocument(masked(doc.array()).toArray()).toJson(QJsonDocument::Compact);
}

void HostLinkLog::exchange(const QByteArray& method, const QString& target, int status, qint64 elapsedMs,
                           const QByteArray& request, const QByteArray& reply)
{
    // A status of 0 reads as "no answer", giving for example "GET /ticket -> no answer (30000
    // ms)"; an empty body adds no line.
    QString entry = QStringLiteral("%1 %2 -> %3 (%4 ms)")
                        .arg(QString::fromLatin1(method), target,
                             status ? QString::number(status) : QStringLiteral("no answer"))
                        .arg(elapsedMs);
    if (!request.isEmpty())
        entry += QStringLiteral("\n  > ") + QString::fromUtf8(mask(request));
    if (!reply.isEmpty())
        entry += QStringLiteral("\n  < ") + QString::fromUtf8(mask(reply));
    append(entry);
}

void HostLinkLog::note(const QString& text)
{
    append(text);
}

void HostLinkLog::append(const QString& entry)
{
    // An empty path turns logging off.
    if (m_path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // One older generation is kept, so the log never grows without bound.
    if (QFileInfo(m_path).size() > MaxBytes) {
        QFile::remove(m_path + QStringLiteral(".1"));
        QFile::rename(m_path, m_path + QStringLiteral(".1"));
    }
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return; // a log that cannot be written must not stop the exchange
    const QString stamp = Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    f.write((stamp + QLatin1Char(' ') + entry + QLatin1Char('\n')).toUtf8());
}

} // namespace raz
