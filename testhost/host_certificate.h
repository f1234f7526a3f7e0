#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace raz::testhost {

// The host's TLS identity: an EC P-256 key ("key.pem", readable by the owner only)
// and a self-signed certificate for CN=localhost with the names localhost and
// 127.0.0.1 ("certificate.pem", the file clients are told to trust). Made on the
// first start in a data folder and reused afterwards.
class HostCertificate {
public:
    static HostCertificate loadOrCreate(const QString& dataDir);

    const QSslCertificate& certificate() const { return m_certificate; }
    const QSslKey& key() const { return m_key; }
    const QString& certificatePath() const { return m_certificatePath; }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    QString m_certificatePath;
};

} // namespace raz::testhost
