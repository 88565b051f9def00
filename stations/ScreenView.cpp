/*
 * Both functions reach one program-wide window factory through installed(), whose local static is
 * built at the first call, whichever function makes it.
 */
#include "stations/ScreenView.h"

#include "stations/InstalledFactory.h"

namespace {

InstalledFactory<std::unique_ptr<IScreenView>(CDosScreen&)>& installed()
{
    static InstalledFactory<std::unique_ptr<IScreenView>(CDosScreen&)> factory;
    return factory;
}

} // namespace

void SetScreenViewFactory(ScreenViewFactory factory)
{
    installed().Set(std::move(factory));
}

std::unique_ptr<IScreenView> CreateScreenView(CDosScreen& cells)
{
    return installed().Create(cells);
}
