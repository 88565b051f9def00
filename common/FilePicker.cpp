/*
 * Returns the installed picker, or a built-in one that answers each request as cancelled, so
 * callers get a usable reference without a null check.
 */
#include "common/FilePicker.h"

namespace {

class NoFilePicker final : public IFilePicker {
public:
    std::optional<QString> PickFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> PickFolder(const QString&, const QString&) override { return std::nullopt; }
};

NoFilePicker g_none;

}

IFilePicker& IFilePicker::current()
{
    IFilePicker* p = InstalledSeam<IFilePicker>::Get();
    return p ? *p : g_none;
}

void IFilePicker::install(IFilePicker* picker)
{
    InstalledSeam<IFilePicker>::Set(picker);
}
