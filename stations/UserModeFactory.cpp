#include "stations/UserModeFactory.h"

#include "stations/UserMode.h"

#include <mutex>

namespace {

std::mutex factoryLock;
UserModeFactory& Installed()
{
    static UserModeFactory factory;
    return factory;
}

} // namespace

void SetUserModeFactory(UserModeFactory factory)
{
    std::lock_guard lock(factoryLock);
    Installed() = std::move(factory);
}

std::unique_ptr<CUserMode> CreateUserMode(int userMode)
{
    UserModeFactory factory;
    {
        std::lock_guard lock(factoryLock);
        factory = Installed();
    }
    return factory ? factory(userMode) : nullptr;
}
