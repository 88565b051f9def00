#pragma once

#include "common/Prompts.h"

// Asks through a modal QMessageBox over the active window.
class MessageBoxPrompts final : public IPrompts {
public:
    Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
};
