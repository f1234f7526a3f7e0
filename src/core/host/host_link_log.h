#pragma once

#include <QByteArray>
#include <QString>

namespace raz {

// The communications log of the host link: one entry per exchange (what was asked,
// the answer's status, the time it took, and both bodies), appended to a plain
// text file in the logs folder. Passwords, codes, tokens, tickets, machine
// identifiers and single-sign-on addresses never reach it: their values are
// replaced by "****".
class HostLinkLog {
public:
    static inline const QString FileName = QStringLiteral("HostLink.log");
    static constexpr qint64 MaxBytes = 2 * 1024 * 1024;
    // Longer text values are logged by their length only.
    static constexpr qsizetype MaxValueLength = 1024;

    explicit HostLinkLog(QString path);

    const QString& path() const { return m_path; }
    void exchange(const QByteArray& method, const QString& target, int status, qint64 elapsedMs,
                  const QByteArray& request, const QByteArray& reply);
    void note(const QString& text);

    // The JSON text with every secret member's value masked; text that is not
    // JSON is reduced to its length.
    static QByteArray mask(const QByteArray& json);

private:
    void append(const QString& entry);

    QString m_path;
};

} // namespace raz
