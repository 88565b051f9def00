#pragma once

#include "common/InstalledSeam.h"

#include <QString>

// Message boxes and yes/no questions, asked of whoever sits at the screen.
// Dialogs and windows ask through IPrompts::current(), so that the toolkit's
// message box stays above this library and tests answer from a script.
class IPrompts {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~IPrompts() = default;

    // Shows the text under the caption and returns the button pressed; a box
    // closed without a button answers Cancel, or No when it has no Cancel.
    virtual Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon icon) = 0;

    // A notice with an OK button.
    void Tell(const QString& text, const QString& caption, Icon icon = Icon::Information)
    {
        Ask(text, caption, Buttons::Ok, icon);
    }
    // True only for Yes.
    bool Confirm(const QString& text, const QString& caption)
    {
        return Ask(text, caption, Buttons::YesNo, Icon::Question) == Answer::Yes;
    }

    static IPrompts& current();
    // Installs prompts (not owned); nullptr restores the silent default, which
    // shows nothing and answers Cancel, or No where there is no Cancel.
    static void install(IPrompts* prompts);
};

using ScopedPrompts = ScopedSeam<IPrompts>;
