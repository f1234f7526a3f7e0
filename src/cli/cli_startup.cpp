/*
 * Runs the shared core start-up for a command and counts the error messages raised during it. Each
 * message is still passed on to the prompt that was current before.
 */
#include "cli/cli_startup.h"

#include "app/core_startup.h"
#include "app/prompt.h"
#include "cli/cli_app.h"

namespace raz::cli {

namespace {
// Passes every message on and counts the errors among them.
class CountingPrompt : public Prompt {
public:
    explicit CountingPrompt(Prompt& next) : m_next(next) {}
    // Every message is forwarded unchanged, and only Kind::Error messages raise the count.
    Button ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton) override
    {
        if (kind == Kind::Error)
            ++errors;
        return m_next.ask(kind, text, buttons, defaultButton);
    }
    int errors = 0;

private:
    Prompt& m_next;
};
} // namespace

int startCoreCounting(const Invocation& inv)
{
    openApp(inv);
    // The counting prompt is current only while startCore runs, so errors after start-up are not
    // counted.
    CountingPrompt counting(Prompt::current());
    ScopedPrompt scope(&counting);
    startCore();
    return counting.errors;
}

} // namespace raz::cli
