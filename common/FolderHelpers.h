#pragma once

#include <QString>

// File and folder tests, the program's folder and the list separator.

// True for any existing entry, file or folder.
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
bool SetCurrentFolder(const QString& path);
QString GetCurrentFolder();
// The program's folder, ending with "/": the executable's, unless a tool
// set another.
QString GetModuleFolder();
// A tool that shows the program's screens on a sample folder makes it the
// program's folder, so that nothing lands beside the tool; empty gives the
// executable's folder back. Called before any thread starts.
void SetModuleFolder(const QString& folder);
// The separator that joins station lists, followed by one blank: "; ".
QString GetListSeparator();

// A file name made from outside text that cannot leave its folder: every
// "/" becomes "_", no ".." remains, no leading dot; other characters stay.
// Names without those come back unchanged; the empty text gives "_".
QString MakeSafeFileName(const QString& name);
// The folder, "/" and the name made safe.
QString PathInFolder(const QString& folder, const QString& name);

// Accepts a typed folder: empty, a path (with a separator, taken as is), or
// an existing folder.
bool IsFolderTextAcceptable(const QString& text);
