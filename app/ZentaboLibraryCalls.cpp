/*
 * Forwards each call to the settings library and returns its result unchanged.
 */
#include "app/ZentaboLibraryCalls.h"

#include "settingslib/Zentabo.h"

int ZentaboLibraryCalls::AttributeDlg(int attr, int mode)
{
    return Zentabo_AttributeDlg(attr, mode);
}

int ZentaboLibraryCalls::ChangeBumpSetting()
{
    // The interface takes no arguments here, so all six pointers of the library call are passed as
    // null.
    return Zentabo_ChangeBumpSetting(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int ZentaboLibraryCalls::ChangeKsNormalSetting(int station, int* oldUserMode, int* oldSplitScreen)
{
    return Zentabo_ChangeKsNormalSetting(station, oldUserMode, oldSplitScreen);
}
