#pragma once

// Every station device made from now on gets the one-user mode for the
// UserMode setting 0 and the two-user mode for any other value. The program
// calls this once at start, before the stations are created.
void InstallUserModes();
