#pragma once

#include "common/Prompts.h"

// The message boxes of a program without a screen (the offscreen or
// minimal platform), where nobody could answer one: each text goes to
// standard error, and the answer is the cautious one (Cancel, or No).
class ConsolePrompts final : public IPrompts {
public:
    Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;

    // True on a platform without a screen.
    static bool IsHeadless();
};
