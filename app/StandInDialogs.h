#pragma once

#include "app/MainDialogs.h"

// The maintenance dialogs until the login, the system settings sheet and
// the test console exist: each says it is not available and changes
// nothing. The login lets no one in, so a start that asks for a password
// never runs unchecked.
class StandInDialogs : public IMainDialogs {
public:
    bool RunLogin() override;
    bool RunSystemSettings(CSysSetting& settings) override;
    void RunChangePassword() override;
    void RunTestConsole(QWidget* parent, const QString& address, int port) override;
    void RunAbout(QWidget* parent) override;
};
