#pragma once

#include "app/prompt.h"

#include <QList>
#include <QStringList>

namespace raz::test {

// Records every message and answers questions from a script (first matching
// fragment wins; unmatched questions take the default button). Installs itself
// for its lifetime.
class ScriptedPrompt : public Prompt {
public:
    struct Said {
        Kind kind;
        QString text;
    };

    ScriptedPrompt();
    ~ScriptedPrompt() override;

    Button ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton) override;
    void answer(const QString& fragment, Button button);
    // Drops the answers given so far (the next questions get their defaults).
    void forgetAnswers() { m_answers.clear(); }

    const QList<Said>& said() const { return m_said; }
    QStringList texts() const;
    bool saw(const QString& text) const;
    void clear() { m_said.clear(); }

private:
    Prompt* m_previous;
    QList<Said> m_said;
    QList<QPair<QString, Button>> m_answers;
};

} // namespace raz::test
