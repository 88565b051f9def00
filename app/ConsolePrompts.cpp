/*
 * Writes each message to standard error and answers at once from the button set alone.
 */
#include "app/ConsolePrompts.h"

#include <QGuiApplication>

#include <cstdio>

IPrompts::Answer ConsolePrompts::Ask(const QString& text, const QString& caption, Buttons buttons, Icon)
{
    std::fprintf(stderr, "railview: %s: %s\n", qPrintable(caption), qPrintable(text));
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    // Any set other than Ok or YesNo is answered with Cancel.
    default:
        return Answer::Cancel;
    }
}

bool ConsolePrompts::IsHeadless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}
