#pragma once

#include "app/prompt.h"

#include <QStringList>

namespace raz {

// Holds back the plain error boxes shown while it is installed, so that a
// caller who shows the outcome itself does not show it twice; questions and
// other messages pass. release() shows what was held except the text given.
class HeldErrors : public Prompt {
public:
    HeldErrors() : m_previous(Prompt::install(this)) {}
    ~HeldErrors() override
    {
        if (m_installed)
            Prompt::install(m_previous);
    }
    HeldErrors(const HeldErrors&) = delete;
    HeldErrors& operator=(const HeldErrors&) = delete;

    Button ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton) override
    {
        if (kind == Kind::Error && buttons == Ok) {
            m_errors << text;
            return Ok;
        }
        return m_previous->ask(kind, text, buttons, defaultButton);
    }
    const QStringList& held() const { return m_errors; }
    // Uninstalls and shows what was held, except `answer` (which the caller shows).
    void release(const QString& answer = QString())
    {
        if (m_installed)
            Prompt::install(m_previous);
        m_installed = false;
        for (const QString& e : std::as_const(m_errors))
            if (e != answer)
                m_previous->error(e);
        m_errors.clear();
    }
    // Uninstalls and forgets what was held.
    void drop()
    {
        if (m_installed)
            Prompt::install(m_previous);
        m_installed = false;
        m_errors.clear();
    }

private:
    Prompt* m_previous;
    QStringList m_errors;
    bool m_installed = true;
};

} // namespace raz
