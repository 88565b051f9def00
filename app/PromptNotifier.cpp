/*
 * Forwards messages and questions to the current prompts, looked up at each call, under the
 * application's name.
 */
#include "app/PromptNotifier.h"

#include "common/Prompts.h"

#include <QCoreApplication>

void PromptNotifier::message(const QString& text)
{
    IPrompts::current().Tell(text, QCoreApplication::applicationName());
}

bool PromptNotifier::question(const QString& text)
{
    return IPrompts::current().Confirm(text, QCoreApplication::applicationName());
}
