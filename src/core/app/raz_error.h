#pragma once

#include <QString>
#include <exception>

namespace raz {

// The one error type of the system. It carries the user-facing text exactly as
// it is to be shown or logged; the boundary that catches it decides which.
class RazError : public std::exception {
public:
    explicit RazError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// A refusal that aborts an operation without showing anything (Delphi's Abort).
class SilentAbort : public RazError {
public:
    explicit SilentAbort(QString text = QString()) : RazError(std::move(text)) {}
};

} // namespace raz
