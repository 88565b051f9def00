#pragma once

#include "app/MainDialogs.h"

// The dialogs the program runs: the login, the system settings sheet, the
// change of the password, the test console and the About box.
class ProgramDialogs : public IMainDialogs {
public:
    // Without a screen nobody could answer the login, which then lets no one
    // in.
    explicit ProgramDialogs(bool hasScreen = true);

    // Without a screen, or when the login is cancelled, tells why the
    // program ends on standard error and in the log.
    bool RunLogin() override;
    bool RunSystemSettings(CSysSetting& settings) override;
    void RunChangePassword() override;
    void RunTestConsole(QWidget* parent, const QString& address, int port) override;
    void RunAbout(QWidget* parent) override;

    // Why a start without a screen ends at the login, and what to write in
    // the program folder's settings file to start without it.
    static QString NoScreenLoginText(const QString& programFolder);

private:
    bool m_hasScreen;
};
