#pragma once

#include "app/MainDialogs.h"

// The dialogs the program runs: the login, the system settings sheet, the
// change of the password, the test console and the About box.
class ProgramDialogs : public IMainDialogs {
public:
    // Without a screen nobody could answer the login, which then lets no one
    // in.
    explicit ProgramDialogs(bool hasScreen = true);

    bool RunLogin() override;
    bool RunSystemSettings(CSysSetting& settings) override;
    void RunChangePassword() override;
    void RunTestConsole(QWidget* parent, const QString& address, int port) override;
    void RunAbout(QWidget* parent) override;

private:
    bool m_hasScreen;
};
