#pragma once

#include <QString>

class CVxSimulator;

// The line-based control of a simulator, for people and scripts:
// one command per line, one reply (possibly several lines) per command.
class CSimConsole {
public:
    explicit CSimConsole(CVxSimulator& simulator) : m_simulator(simulator) {}

    // Runs one line; the reply starts with "error:" when the line failed.
    QString Execute(const QString& line);
    bool QuitRequested() const { return m_quit; }

    static QString Help();

private:
    CVxSimulator& m_simulator;
    bool m_quit = false;
};
