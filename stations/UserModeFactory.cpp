/*
 * Keeps one program-wide factory for station modes in a local static built at first use;
 * CreateUserMode passes it the requested mode number.
 */
#include "stations/UserModeFactory.h"

#include "stations/InstalledFactory.h"
#include "stations/UserMode.h"

namespace {

InstalledFactory<std::unique_ptr<CUserMode>(int)>& installed()
{
    static InstalledFactory<std::unique_ptr<CUserMode>(int)> factory;
    return factory;
}

} // namespace

void SetUserModeFactory(UserModeFactory factory)
{
    installed().Set(std::move(factory));
}

std::unique_ptr<CUserMode> CreateUserMode(int userMode)
{
    return installed().Create(userMode);
}
