#pragma once

class QTextStream;

// "railview --set-initial-password": reads the initial password of "admin"
// from the first line of the input and keeps only its protected form in the
// users store. The process's exit code: 0 when stored.
int SetInitialPasswordCommand(QTextStream& input, QTextStream& errors);
