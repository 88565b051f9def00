#include "common/FilePicker.h"

#include <atomic>

namespace {

class NoFilePicker final : public IFilePicker {
public:
    std::optional<QString> PickFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> PickFolder(const QString&, const QString&) override { return std::nullopt; }
};

NoFilePicker g_none;
std::atomic<IFilePicker*> g_installed{nullptr};

IFilePicker* installed()
{
    return g_installed.load(std::memory_order_acquire);
}

}

IFilePicker& IFilePicker::current()
{
    IFilePicker* p = installed();
    return p ? *p : g_none;
}

void IFilePicker::install(IFilePicker* picker)
{
    g_installed.store(picker, std::memory_order_release);
}

ScopedFilePicker::ScopedFilePicker(IFilePicker& picker) : m_previous(installed())
{
    IFilePicker::install(&picker);
}

ScopedFilePicker::~ScopedFilePicker()
{
    IFilePicker::install(m_previous);
}
