#pragma once

#include <QString>
#include <QStringList>

// What railview's command line asks for. Its own options stand alone; the
// toolkit's window options (-platform offscreen, -style fusion, ...) start
// the program as no option does. Anything else is refused, so that a
// mistyped option never starts the kitchen.
struct ProgramCommand {
    enum Kind { Run, SetInitialPassword, Help, Version, Refused };
    Kind kind = Run;
    // Why a refused command line was refused, as one line.
    QString refusal;

    // The arguments after the program's name.
    static ProgramCommand Parse(const QStringList& arguments);
    // The text of --help, also shown after a refusal.
    static QString Usage();
};
