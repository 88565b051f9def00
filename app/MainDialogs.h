#pragma once

#include <QString>

class CSysSetting;
class QWidget;

// The maintenance dialogs the main window and the start-up open, each
// modal; tests give scripted answers.
class IMainDialogs {
public:
    virtual ~IMainDialogs() = default;
    // True when the operator logged in.
    virtual bool RunLogin() = 0;
    // True when the sheet ended with OK; the settings hold the edits then.
    virtual bool RunSystemSettings(CSysSetting& settings) = 0;
    virtual void RunChangePassword() = 0;
    // The console's defaults: the address and port of a station, or empty
    // and 0.
    virtual void RunTestConsole(QWidget* parent, const QString& address, int port) = 0;
    virtual void RunAbout(QWidget* parent) = 0;
};
