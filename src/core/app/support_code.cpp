/*
 * Computes a four-digit daily support code from a key, the date and a user ID, and checks typed
 * entries against it with a limit on wrong tries. It also keeps a replaceable global callback that
 * asks a person for the password. askSupportPassword returns false until a request has been
 * installed.
 */
#include "app/support_code.h"

#include "app/clock.h"
#include "app/zazavizavidivav.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QRegularExpression>

namespace raz {

QString supportCode(const QByteArray& key, const QDate& day, const QString& userId)
{
    // The message is the date as yyyyMMdd, a "|", then the trimmed, upper-cased ID, so "abc " and
    // "ABC" give the same code.
    const QByteArray message = day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + '|' + userId.trimmed().toUpper().toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char*>(message.constData()),
              size_t(message.size()), digest, &length)
        || length < 4)
        return QString();
    // Dynamic truncation as in one-time passwords: four bytes from an offset the
    // digest itself chooses, reduced to four digits.
    const unsigned offset = digest[length - 1] & 0x0F;
    // The offset is at most 15, so the last byte read is at most index 18 of the 32-byte SHA-256
    // digest. Masking the top bit with 0x7F keeps the value within 31 bits.
    const quint32 value = (quint32(digest[offset] & 0x7F) << 24) | (quint32(digest[offset + 1]) << 16)
        | (quint32(digest[offset + 2]) << 8) | quint32(digest[offset + 3]);
    return QStringLiteral("%1").arg(value % 10000, 4, 10, QLatin1Char('0'));
}

QString TSupportPassword::projectKey()
{
    return app().ProjectIni().readText(QStringLiteral("SupportCodeKey"), QString(), QStringLiteral("Project"));
}

TSupportPassword::TSupportPassword(QByteArray key)
    : m_key(std::move(key))
{
}

TSupportPassword TSupportPassword::fromProject()
{
    return TSupportPassword(projectKey().toUtf8());
}

QString TSupportPassword::invalidText()
{
    return QStringLiteral("Invalid password, please contact MOX Customer Support.");
}

TSupportPassword::Check TSupportPassword::check(const QString& userId, const QString& entry)
{
    // The counter is never reset, so once exhausted this object refuses every later entry, even a
    // right one.
    if (m_wrong >= MaxTries)
        return Check::Exhausted;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    const QString typed = entry.trimmed();
    bool right = false;
    if (!m_key.isEmpty() && !userId.trimmed().isEmpty() && digits.match(typed).hasMatch()) {
        const QString code = supportCode(m_key, Clock::today(), userId);
        // Comparing as integers lets "42" match the code "0042".
        right = !code.isEmpty() && typed.toInt() == code.toInt();
    }
    if (right)
        return Check::Accepted;
    ++m_wrong;
    return m_wrong >= MaxTries ? Check::Exhausted : Check::Wrong;
}

namespace {
SupportPasswordRequest& request()
{
    static SupportPasswordRequest r;
    return r;
}
} // namespace

SupportPasswordRequest installSupportPasswordRequest(SupportPasswordRequest r)
{
    // The request starts empty, and the previous one is moved out so the caller can put it back
    // later.
    SupportPasswordRequest previous = std::move(request());
    request() = std::move(r);
    return previous;
}

bool askSupportPassword(const QString& presetUser)
{
    return request() ? request()(presetUser) : false;
}

} // namespace raz
