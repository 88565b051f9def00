#pragma once

class QTextStream;

// "railview --set-initial-password": reads the initial password of "admin"
// from the first line of the input and keeps only its protected form in the
// users store. Says on the output that it was stored (never the password
// itself), on the errors what went wrong. The process's exit code: 0 when
// stored.
int SetInitialPasswordCommand(QTextStream& input, QTextStream& output, QTextStream& errors);
