#pragma once

#include <functional>
#include <memory>

class CDosScreen;

// The window that shows a station's screen copy on the PC. The screen
// library makes it, so that the stations need no widgets; the device only
// owns it, next to the cells it shows.
class IScreenView {
public:
    virtual ~IScreenView() = default;
};

// The program installs the window maker at start; until then, and in tests
// that install none, devices own no window. Devices are made and destroyed
// on the user-interface thread.
using ScreenViewFactory = std::function<std::unique_ptr<IScreenView>(CDosScreen& cells)>;

void SetScreenViewFactory(ScreenViewFactory factory);
std::unique_ptr<IScreenView> CreateScreenView(CDosScreen& cells);

// Installs a factory for the lifetime of a scope.
class ScopedScreenViewFactory {
public:
    explicit ScopedScreenViewFactory(ScreenViewFactory factory) { SetScreenViewFactory(std::move(factory)); }
    ~ScopedScreenViewFactory() { SetScreenViewFactory({}); }
    ScopedScreenViewFactory(const ScopedScreenViewFactory&) = delete;
    ScopedScreenViewFactory& operator=(const ScopedScreenViewFactory&) = delete;
};
