/*
 * InstalledSeam keeps the installed prompts; when it gives null, current() returns a static silent
 * object, so callers need no check.
 */
#include "common/Prompts.h"

namespace {

class SilentPrompts final : public IPrompts {
public:
    Answer Ask(const QString&, const QString&, Buttons buttons, Icon) override
    {
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        // OkCancel and YesNoCancel, which both have a Cancel.
        default:
            return Answer::Cancel;
        }
    }
};

SilentPrompts g_silent;

}

IPrompts& IPrompts::current()
{
    IPrompts* p = InstalledSeam<IPrompts>::Get();
    return p ? *p : g_silent;
}

void IPrompts::install(IPrompts* prompts)
{
    InstalledSeam<IPrompts>::Set(prompts);
}
