#pragma once

#include "app/LibraryCalls.h"

// The settings library's exports, called as they are.
class ZentaboLibraryCalls : public LibraryCalls {
public:
    int AttributeDlg(int attr, int mode) override;
    int ChangeBumpSetting() override;
    int ChangeKsNormalSetting(int station, int* oldUserMode, int* oldSplitScreen) override;
};
