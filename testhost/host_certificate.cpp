/*
 * Creates the host's TLS key and self-signed certificate with OpenSSL on first use and loads both
 * through Qt afterwards. Every OpenSSL object is held in a unique_ptr with its matching free
 * function, so each failure path can simply throw. create builds, signs and PEM-encodes the pair
 * and writes both files. loadOrCreate decides whether creation is needed and then reads the files
 * back.
 */
#include "host_certificate.h"

#include "app/raz_error.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace raz::testhost {

namespace {

// Adapts an OpenSSL free function to a unique_ptr deleter.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Ext = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;
using Bignum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;

constexpr long ValidDays = 825;

[[noreturn]] void fail(const char* what)
{
    throw RazError(QStringLiteral("Cannot make the host certificate: %1").arg(QLatin1String(what)));
}

void addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both subject and issuer, which the "hash" subject key identifier
    // extension needs as its context.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    Ext ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    if (!ext || X509_add_ext(cert, ext.get(), -1) != 1)
        fail("extension");
}

QByteArray bioText(BIO* bio)
{
    char* data = nullptr;
    // Reads the memory BIO's buffer without consuming it; the returned QByteArray copies the
    // bytes.
    const long len = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(len));
}

void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions)
{
    QFile f(path);
    // NewOnly makes the write fail if the file already exists, so an existing key is never
    // overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions) || f.write(content) != content.size())
        throw RazError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
}

void create(const QString& keyPath, const QString& certPath)
{
    PKey key(EVP_EC_gen("P-256"));
    if (!key)
        fail("key generation");

    Cert cert(X509_new());
    // Version value 2 denotes an X.509 v3 certificate, which the extensions below require.
    if (!cert || X509_set_version(cert.get(), 2) != 1)
        fail("certificate");
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        fail("serial number");
    // Clearing the top bit keeps the 128-bit serial from being read as a negative integer.
    serial[0] &= 0x7f; // positive
    const Bignum bn(BN_bin2bn(serial, sizeof serial, nullptr));
    if (!bn || !BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get())))
        fail("serial number");
    // Valid from an hour ago, so a client whose clock is a little behind accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), ValidDays * 24 * 3600);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("raz-testhost"), -1, -1, 0);
    // Issuer equals subject, and the certificate is signed with its own key below, which makes it
    // self-signed.
    X509_set_issuer_name(cert.get(), name);
    if (X509_set_pubkey(cert.get(), key.get()) != 1)
        fail("public key");
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyAgreement");
    addExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        fail("signature");

    Bio keyBio(BIO_new(BIO_s_mem()));
    Bio certBio(BIO_new(BIO_s_mem()));
    if (!keyBio || !certBio || PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_X509(certBio.get(), cert.get()) != 1)
        fail("PEM encoding");
    writeFile(keyPath, bioText(keyBio.get()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeFile(certPath, bioText(certBio.get()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace

HostCertificate HostCertificate::loadOrCreate(const QString& dataDir)
{
    const QDir dir(dataDir);
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certPath = dir.filePath(QStringLiteral("certificate.pem"));
    const bool haveKey = QFile::exists(keyPath);
    const bool haveCert = QFile::exists(certPath);
    // A lone key or a lone certificate is refused rather than replaced, since creating a new pair
    // would fail on the file that exists.
    if (haveKey != haveCert)
        throw RazError(QStringLiteral("%1 holds only one of key.pem and certificate.pem; remove it to make a new pair")
                           .arg(dir.absolutePath()));
    if (!haveKey)
        create(keyPath, certPath);

    HostCertificate hc;
    hc.m_certificatePath = certPath;
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Cannot read %1").arg(keyPath));
    // The key is read as an EC key, matching the P-256 key create produces.
    hc.m_key = QSslKey(keyFile.readAll(), QSsl::Ec);
    const auto certs = QSslCertificate::fromPath(certPath);
    if (hc.m_key.isNull() || certs.size() != 1)
        throw RazError(QStringLiteral("The key or certificate in %1 cannot be read").arg(dir.absolutePath()));
    hc.m_certificate = certs.first();
    return hc;
}

} // namespace raz::testhost
