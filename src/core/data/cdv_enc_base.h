#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace raz {

// The encryption of personal identifiers in the transaction tables.
//
// A value is encrypted with AES-128 in ECB mode: whole 16-byte blocks as they
// are, then always one final block holding the remaining 0 to 15 bytes, zero
// bytes, and the count of remaining bytes in its sixteenth byte; the result is
// written as Base64. A stored text counts as encrypted exactly when it contains
// "=" (Base64 of one or two blocks always ends in "=").
//
// The key is the first 16 bytes of SHA-256 of the passphrase's UTF-8 bytes;
// until a passphrase is set it is 16 zero bytes. The passphrase is never kept.
class TCDVEncBase : public QObject {
    Q_OBJECT
public:
    // Supplies the text of an encrypted stored value in place of decrypting it.
    using DecryptHandler = std::function<QString(const QString& stored, bool displayText)>;
    // Gives the value to store for a typed text in place of encrypting it.
    using EncryptHandler = std::function<QVariant(const QString& text)>;

    explicit TCDVEncBase(QObject* parent = nullptr);

    void setPassphrase(const QString& passphrase);
    // A raw 16-byte key (other lengths are refused with RazError).
    void setKey(const QByteArray& key);
    static QByteArray deriveKey(const QString& passphrase);

    static bool isEncrypted(const QString& text) { return text.contains(QLatin1Char('=')); }

    // Null and empty values, and texts that already contain "=", come back unchanged.
    QVariant encrypt(const QVariant& value) const;
    // Null and empty values and texts without "=" come back unchanged; others
    // are decrypted. Throws RazError("Invalid file format") on a bad block count.
    QVariant decrypt(const QVariant& value) const;

    QString encryptText(const QString& text) const;
    QString decryptText(const QString& base64) const;
    QByteArray encryptBytes(const QByteArray& plain) const;
    QByteArray decryptBytes(const QByteArray& cipher) const;

    // The field text reader and writer installed on encrypted columns.
    QString readText(const QVariant& stored, bool displayText = true) const;
    QVariant writeText(const QString& text) const;

    void setOnDecrypt(DecryptHandler handler) { m_onDecrypt = std::move(handler); }
    void setOnEncrypt(EncryptHandler handler) { m_onEncrypt = std::move(handler); }

private:
    QByteArray crypt(const QByteArray& in, bool encrypting) const;

    QByteArray m_key;
    DecryptHandler m_onDecrypt;
    EncryptHandler m_onEncrypt;
};

} // namespace raz
