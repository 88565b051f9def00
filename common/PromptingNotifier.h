#pragma once

#include "common/Notifier.h"
#include "common/Prompts.h"

// Passes the notices of the lower layers on to whatever prompts are
// installed, under one caption (the program's name).
class PromptingNotifier final : public Notifier {
public:
    explicit PromptingNotifier(QString caption) : m_caption(std::move(caption)) {}

    void message(const QString& text) override
    {
        IPrompts::current().Tell(text, m_caption, IPrompts::Icon::Information);
    }
    bool question(const QString& text) override { return IPrompts::current().Confirm(text, m_caption); }

private:
    QString m_caption;
};
