#pragma once

#include <QByteArray>
#include <QString>

namespace raz::testhost {

// Salted, slow password hashes (PBKDF2-HMAC-SHA256) and the other small pieces of
// cryptography the host needs: random secrets and digests of tokens for storage.
class PasswordHasher {
public:
    struct Hash {
        QByteArray salt;
        QByteArray hash;
        int iterations = 0;
    };

    static Hash hash(const QString& password, int iterations);
    // Recomputes with the stored salt and cost and compares in constant time.
    static bool verify(const QString& password, const Hash& stored);

    // n random bytes from the system's generator, as URL-safe Base64 text.
    static QString randomText(int bytes);
    // n random decimal digits (codes a person types).
    static QString randomDigits(int digits);
    // SHA-256 of a token or code: tokens are stored only as digests.
    static QByteArray digest(const QString& secret);
};

} // namespace raz::testhost
