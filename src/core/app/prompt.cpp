/*
 * Holds the process-wide prompt. The log prompt writes each message to its sink, or to stderr
 * without one, then answers from its presets or with the default button.
 */
#include "app/prompt.h"

#include <cstdio>

namespace raz {

namespace {
Prompt* g_prompt = nullptr;

LogPrompt& defaultPrompt()
{
    static LogPrompt prompt;
    return prompt;
}
} // namespace

Prompt& Prompt::current()
{
    return g_prompt ? *g_prompt : defaultPrompt();
}

Prompt* Prompt::install(Prompt* prompt)
{
    Prompt* previous = g_prompt;
    g_prompt = prompt;
    return previous;
}

QString promptKindName(Prompt::Kind kind)
{
    switch (kind) {
    case Prompt::Kind::Error: return QStringLiteral("Error");
    case Prompt::Kind::Warning: return QStringLiteral("Warning");
    case Prompt::Kind::Information: return QStringLiteral("Information");
    case Prompt::Kind::Question: return QStringLiteral("Question");
    }
    // Reached only for a value outside the enum, which yields an empty name.
    return QString();
}

LogPrompt::LogPrompt(Sink sink) : m_sink(std::move(sink)) {}

Prompt::Button LogPrompt::ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton)
{
    if (m_sink)
        m_sink(kind, text);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(promptKindName(kind)), qPrintable(text));
    // Presets are tried in the order added, and a preset answers only when its button is among
    // those offered. For example, a Yes preset is passed over on an Ok-only message. A preset
    // stays after it is used.
    for (const auto& [fragment, answer] : m_presets) {
        if (text.contains(fragment) && (buttons & answer))
            return answer;
    }
    return defaultButton;
}

void LogPrompt::preset(const QString& fragment, Button answer)
{
    m_presets.append({fragment, answer});
}

} // namespace raz
