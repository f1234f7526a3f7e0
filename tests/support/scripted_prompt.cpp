/*
 * Constructing the prompt installs it and keeps the prompt install() hands back; destruction
 * reinstalls that one, so nested instances must end in reverse order. Every question is recorded
 * before an answer is picked.
 */
#include "support/scripted_prompt.h"

namespace raz::test {

ScriptedPrompt::ScriptedPrompt() : m_previous(Prompt::install(this)) {}

ScriptedPrompt::~ScriptedPrompt()
{
    Prompt::install(m_previous);
}

Prompt::Button ScriptedPrompt::ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton)
{
    m_said.append({kind, text});
    // The earliest added fragment found in the text whose button is offered wins; with
    // "Delete"→Yes then "Delete all"→No, the text "Delete all?" gets Yes.
    for (const auto& [fragment, button] : m_answers) {
        if (text.contains(fragment) && (buttons & button))
            return button;
    }
    return defaultButton;
}

void ScriptedPrompt::answer(const QString& fragment, Button button)
{
    m_answers.append({fragment, button});
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const auto& s : m_said)
        out << s.text;
    return out;
}

bool ScriptedPrompt::saw(const QString& text) const
{
    for (const auto& s : m_said)
        if (s.text == text)
            return true;
    return false;
}

} // namespace raz::test
