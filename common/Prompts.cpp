#include "common/Prompts.h"

#include <atomic>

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
        default:
            return Answer::Cancel;
        }
    }
};

SilentPrompts g_silent;
std::atomic<IPrompts*> g_installed{nullptr};

IPrompts* installed()
{
    return g_installed.load(std::memory_order_acquire);
}

}

IPrompts& IPrompts::current()
{
    IPrompts* p = installed();
    return p ? *p : g_silent;
}

void IPrompts::install(IPrompts* prompts)
{
    g_installed.store(prompts, std::memory_order_release);
}

ScopedPrompts::ScopedPrompts(IPrompts& prompts) : m_previous(installed())
{
    IPrompts::install(&prompts);
}

ScopedPrompts::~ScopedPrompts()
{
    IPrompts::install(m_previous);
}
