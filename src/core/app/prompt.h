#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace raz {

// Every message and question the system puts to a person goes through this
// interface. Core code never opens a window: the desktop client answers with
// message boxes, the command-line tool and unattended runs with a log and preset
// answers, tests with a scripted prompt.
class Prompt {
public:
    enum class Kind { Error, Warning, Information, Question };
    enum Button {
        NoButton = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64, All = 128,
        YesToAll = 256, NoToAll = 512
    };
    using Buttons = int;

    virtual ~Prompt() = default;
    // Shows text and returns the button pressed (one of Button).
    virtual Button ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton) = 0;

    // Convenience forms used throughout the core.
    void error(const QString& text) { ask(Kind::Error, text, Ok, Ok); }
    void warning(const QString& text) { ask(Kind::Warning, text, Ok, Ok); }
    void information(const QString& text) { ask(Kind::Information, text, Ok, Ok); }
    bool confirm(const QString& text, Buttons buttons = Yes | No, Button yes = Yes)
    {
        return ask(Kind::Question, text, buttons, yes) == yes;
    }

    // The process-wide prompt. Defaults to a log prompt that writes to stderr and
    // answers every question with its default button.
    static Prompt& current();
    // Installs a prompt; returns the previous one. The caller keeps ownership.
    static Prompt* install(Prompt* prompt);
};

// Writes every message to a sink (stderr by default) and answers with preset
// answers, or the default button. Used by raz-cli and unattended runs.
class LogPrompt : public Prompt {
public:
    using Sink = std::function<void(Kind, const QString&)>;
    explicit LogPrompt(Sink sink = {});
    Button ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton) override;
    // An answer for the next questions whose text contains the given fragment.
    void preset(const QString& fragment, Button answer);

private:
    Sink m_sink;
    QList<QPair<QString, Button>> m_presets;
};

// Installs a prompt for the lifetime of the guard.
class ScopedPrompt {
public:
    explicit ScopedPrompt(Prompt* prompt) : m_previous(Prompt::install(prompt)) {}
    ~ScopedPrompt() { Prompt::install(m_previous); }
    ScopedPrompt(const ScopedPrompt&) = delete;
    ScopedPrompt& operator=(const ScopedPrompt&) = delete;

private:
    Prompt* m_previous;
};

QString promptKindName(Prompt::Kind kind);

} // namespace raz
