#pragma once

#include "common/Notifier.h"

// Hands the messages of the lower layers to the installed prompts.
class PromptNotifier : public Notifier {
public:
    void message(const QString& text) override;
    bool question(const QString& text) override;
};
