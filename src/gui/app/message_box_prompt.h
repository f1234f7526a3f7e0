#pragma once

#include "app/prompt.h"

namespace raz {

// Questions and messages as modal message boxes of the four kinds, titled with
// the application's title.
class MessageBoxPrompt : public Prompt {
public:
    Button ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton) override;
};

} // namespace raz
