#pragma once

#include "app/StandInDialogs.h"

// The dialogs the program runs: the real test console and About box; the
// login and the settings still stand in.
class ProgramDialogs : public StandInDialogs {
public:
    void RunTestConsole(QWidget* parent, const QString& address, int port) override;
    void RunAbout(QWidget* parent) override;
};
