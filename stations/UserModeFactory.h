#pragma once

#include <functional>
#include <memory>

class CUserMode;

// Makes the user mode of a station for its UserMode setting (0 one user,
// any other value two users). The program installs the real modes at start;
// tests install their own. Until one is installed, stations get no user
// mode and ignore their orders.
using UserModeFactory = std::function<std::unique_ptr<CUserMode>(int userMode)>;

// Install before the stations are created; an empty factory restores the
// default.
void SetUserModeFactory(UserModeFactory factory);
std::unique_ptr<CUserMode> CreateUserMode(int userMode);

// Installs a factory for the lifetime of a scope.
class ScopedUserModeFactory {
public:
    explicit ScopedUserModeFactory(UserModeFactory factory) { SetUserModeFactory(std::move(factory)); }
    ~ScopedUserModeFactory() { SetUserModeFactory({}); }
    ScopedUserModeFactory(const ScopedUserModeFactory&) = delete;
    ScopedUserModeFactory& operator=(const ScopedUserModeFactory&) = delete;
};
