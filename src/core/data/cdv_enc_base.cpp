/*
 * Encrypts and decrypts stored texts with AES-128 in ECB mode under a 16-byte key held by the
 * object. Encryption turns the text into UTF-8, frames it into blocks in encryptBytes, runs crypt,
 * then writes Base64. Decryption reverses those steps and throws "Invalid file format" on
 * non-ASCII text, bad Base64 or a length that is not whole blocks. readText and writeText layer
 * the handler hooks and the "=" test over decrypt and encrypt.
 */
#include "data/cdv_enc_base.h"

#include "app/raz_error.h"

#include <QCryptographicHash>
#include <algorithm>
#include <memory>
#include <openssl/evp.h>

namespace raz {

namespace {
constexpr int kBlock = 16;

[[noreturn]] void invalidFormat()
{
    throw RazError(QStringLiteral("Invalid file format"));
}
} // namespace

TCDVEncBase::TCDVEncBase(QObject* parent) : QObject(parent), m_key(kBlock, '\0') {}

QByteArray TCDVEncBase::deriveKey(const QString& passphrase)
{
    // The first 16 of SHA-256's 32 bytes are used, which is the key length AES-128 takes.
    return QCryptographicHash::hash(passphrase.toUtf8(), QCryptographicHash::Sha256).left(kBlock);
}

void TCDVEncBase::setPassphrase(const QString& passphrase)
{
    m_key = deriveKey(passphrase);
}

void TCDVEncBase::setKey(const QByteArray& key)
{
    if (key.size() != kBlock)
        throw RazError(QStringLiteral("An encryption key must be 16 bytes."));
    m_key = key;
}

QByteArray TCDVEncBase::crypt(const QByteArray& in, bool encrypting) const
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The buffer leaves room for one extra block. With padding off, the output is as long as the
    // input, and truncate keeps exactly written + last bytes.
    QByteArray out(in.size() + kBlock, '\0');
    int written = 0;
    int last = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.constData());
    // Padding is disabled because encryptBytes already builds whole blocks. Any failure in the
    // library, including an input that is not a multiple of 16 bytes, throws RazError.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypting ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1
        || EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                            reinterpret_cast<const unsigned char*>(in.constData()), int(in.size())) != 1
        || EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &last) != 1)
        throw RazError(QStringLiteral("The encryption library failed."));
    out.truncate(written + last);
    return out;
}

QByteArray TCDVEncBase::encryptBytes(const QByteArray& plain) const
{
    // For a 20-byte value, 16 bytes go as they are and 4 go into the final block, zero-filled with
    // byte 16 set to 4, so 32 bytes are encrypted. An exact 32-byte value still gets a final block
    // with count 0, giving 48 bytes.
    const qsizetype whole = plain.size() / kBlock * kBlock;
    QByteArray padded = plain.left(whole);
    QByteArray final = plain.mid(whole);
    const char remaining = char(final.size());
    final.resize(kBlock, '\0');
    final[kBlock - 1] = remaining;
    padded += final;
    return crypt(padded, true);
}

QByteArray TCDVEncBase::decryptBytes(const QByteArray& cipher) const
{
    if (cipher.isEmpty() || cipher.size() % kBlock != 0)
        invalidFormat();
    const QByteArray plain = crypt(cipher, false);
    // A wrong key turns the count into any byte; like the count of a right key
    // it never takes more than the final block's fifteen data bytes, so the
    // result is other bytes, not an error.
    const int remaining = std::min<int>(quint8(plain.at(plain.size() - 1)), kBlock - 1);
    // For the 32-byte result of a 20-byte value with count 4, this keeps 32 - 16 + 4 = 20 bytes.
    return plain.left(plain.size() - kBlock + remaining);
}

QString TCDVEncBase::encryptText(const QString& text) const
{
    return QString::fromLatin1(encryptBytes(text.toUtf8()).toBase64());
}

QString TCDVEncBase::decryptText(const QString& base64) const
{
    const QString trimmed = base64.trimmed();
    // Characters above ASCII are rejected here because toLatin1 would not hand them to the Base64
    // decoder unchanged.
    for (const QChar c : trimmed)
        if (c.unicode() > 0x7f)
            invalidFormat();
    const auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        invalidFormat();
    return QString::fromUtf8(decryptBytes(*decoded));
}

QVariant TCDVEncBase::encrypt(const QVariant& value) const
{
    if (value.isNull())
        return value;
    const QString text = value.toString();
    // A text already holding "=" is taken as encrypted and returned as it is, so encrypting a
    // stored value a second time leaves it alone.
    if (text.isEmpty() || isEncrypted(text))
        return value;
    return encryptText(text);
}

QVariant TCDVEncBase::decrypt(const QVariant& value) const
{
    if (value.isNull())
        return value;
    const QString text = value.toString();
    if (text.isEmpty() || !isEncrypted(text))
        return value;
    return decryptText(text);
}

QString TCDVEncBase::readText(const QVariant& stored, bool displayText) const
{
    const QString text = stored.isNull() ? QString() : stored.toString();
    if (!isEncrypted(text))
        return text;
    // When the handler is set it replaces decryption entirely; displayText is passed only to the
    // handler.
    if (m_onDecrypt)
        return m_onDecrypt(text, displayText);
    return decryptText(text);
}

QVariant TCDVEncBase::writeText(const QString& text) const
{
    // A typed text that already holds "=" is stored unchanged. Otherwise the handler decides the
    // stored value when set; if not, encrypt leaves empty text unencrypted.
    if (isEncrypted(text))
        return text;
    if (m_onEncrypt)
        return m_onEncrypt(text);
    return encrypt(text);
}

} // namespace raz
