#pragma once

// The program's version record, placed as a note in the program file that
// links this library. Its address names that file to CFileVersionInfo, and
// taking it is what keeps the record in the program.
const void* ProgramVersionNote();
