#pragma once

#include <QString>

// The process the kill test kills: the folder intake on "<folder>/in" and
// the TCP intake on the port, both storing into "<folder>/backup.db". Each
// TCP message the intake has taken is appended, as its order ID, to
// "<folder>/received.log", one write per message. Runs until killed.
int RunKillChild(const QString& folder, int port);
