/*
 * An atomic pointer names the installed notifier; null selects a static silent one, so callers
 * need no check.
 */
#include "common/Notifier.h"

#include <atomic>

namespace {

class SilentNotifier final : public Notifier {
public:
    void message(const QString&) override {}
    bool question(const QString&) override { return false; }
};

SilentNotifier g_silent;
std::atomic<Notifier*> g_installed{nullptr};

}

Notifier& Notifier::current()
{
    Notifier* n = g_installed.load(std::memory_order_acquire);
    return n ? *n : g_silent;
}

void Notifier::install(Notifier* notifier)
{
    // Pairs with the acquire load, so a reader sees the object fully built.
    g_installed.store(notifier, std::memory_order_release);
}
