/*
 * Holds the host's cryptographic helpers on top of OpenSSL and QCryptographicHash. hash and verify
 * share derive: PBKDF2-HMAC-SHA256 producing 32 bytes with a 16-byte random salt and a cost chosen
 * by the caller. Each Hash keeps its own salt and iteration count, so verify can recompute it.
 * randomText, randomDigits and the salt all come from OpenSSL's RAND_bytes, and a generator
 * failure throws RazError instead of returning weak output.
 */
#include "password_hasher.h"

#include "app/raz_error.h"

#include <QCryptographicHash>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace raz::testhost {

namespace {

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

QByteArray randomBytes(int n)
{
    QByteArray out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), n) != 1)
        throw RazError(QStringLiteral("The random generator failed"));
    return out;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), static_cast<int>(pw.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), HashBytes, reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw RazError(QStringLiteral("Password hashing failed"));
    return out;
}

} // namespace

PasswordHasher::Hash PasswordHasher::hash(const QString& password, int iterations)
{
    Hash h;
    h.salt = randomBytes(SaltBytes);
    h.iterations = iterations;
    h.hash = derive(password, h.salt, iterations);
    return h;
}

// A stored hash with no cost, or with a length other than 32 bytes, is refused before deriving.
// This also keeps the fixed-length compare below inside both buffers.
bool PasswordHasher::verify(const QString& password, const Hash& stored)
{
    if (stored.iterations <= 0 || stored.hash.size() != HashBytes)
        return false;
    const QByteArray candidate = derive(password, stored.salt, stored.iterations);
    return CRYPTO_memcmp(candidate.constData(), stored.hash.constData(), HashBytes) == 0;
}

QString PasswordHasher::randomText(int bytes)
{
    // URL-safe alphabet with no padding: 16 bytes give 22 characters that fit in URLs and JSON
    // without escaping.
    return QString::fromLatin1(
        randomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString PasswordHasher::randomDigits(int digits)
{
    QString out;
    while (out.size() < digits) {
        // Rejection sampling keeps every digit equally likely.
        const auto b = static_cast<unsigned char>(randomBytes(1)[0]);
        // 250 is the largest multiple of 10 that fits in a byte, so each digit covers 25 byte
        // values. A byte of 137 gives 7, and bytes 250 to 255 are drawn again.
        if (b < 250)
            out += QChar(u'0' + b % 10);
    }
    return out;
}

QByteArray PasswordHasher::digest(const QString& secret)
{
    // The digest is unsalted and fast, so equal secrets always give equal digests that can be
    // looked up or compared.
    return QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace raz::testhost
