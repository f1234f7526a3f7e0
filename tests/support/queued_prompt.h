#pragma once

#include "app/prompt.h"

#include <QStringList>
#include <deque>

namespace raz::test {

// Answers questions from a queue, then with the default button, and keeps
// the texts it was asked. Install it with ScopedPrompt.
class QueuedPrompt : public Prompt {
public:
    explicit QueuedPrompt(std::deque<Button> answers) : m_answers(std::move(answers)) {}
    Button ask(Kind, const QString& text, Buttons, Button defaultButton) override
    {
        asked << text;
        if (m_answers.empty())
            return defaultButton;
        const Button b = m_answers.front();
        m_answers.pop_front();
        return b;
    }
    QStringList asked;

private:
    std::deque<Button> m_answers;
};

} // namespace raz::test
