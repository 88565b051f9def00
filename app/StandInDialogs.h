#pragma once

#include "app/MainDialogs.h"

// The maintenance dialogs until the login and the system settings sheet
// exist: each says it is not available and changes nothing. The login lets
// no one in, so a start that asks for a password never runs unchecked.
class StandInDialogs : public IMainDialogs {
public:
    bool RunLogin() override;
    bool RunSystemSettings(CSysSetting& settings) override;
    void RunChangePassword() override;
};
