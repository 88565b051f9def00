#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// What every fuzz target shares: a Qt application, a private working folder
// and a silent log, set up once per process.
namespace FuzzSupport {

// The application a target needs: widgets and fonts need the GUI one (on
// the offscreen platform).
enum class App { Core, Widgets };
// Creates the application and changes into a fresh temporary folder, on a
// memory file system where there is one: inputs are written and read there
// by the millions.
void SetUpOnce(App app = App::Core);
// The temporary folder every target works in.
QString WorkFolder();
// Writes the bytes as the file (a name in the work folder); aborts when the
// file cannot be written, since the target would then test nothing.
QString WriteFile(const QString& name, const uint8_t* data, size_t size);
// The names of the files and folders in the work folder, listed without Qt's
// list of file details, which costs more than most inputs.
std::vector<QString> WorkFolderEntries();
// Removes every file and folder in the work folder.
void ClearWorkFolder();

// A stream cut at chosen points: the first byte says how many cut lengths
// follow (0 to 7), each of those bytes is a chunk length (1 to 256), used in
// turn until the rest of the input is taken. The cuts are where a socket's
// reads would end.
std::vector<QByteArray> CutStream(const uint8_t* data, size_t size);

// Sends the bytes whole on a blocking socket. libFuzzer's timeout alarm
// interrupts blocking calls (EINTR); that is no failure of the target.
void SendAll(int fd, const QByteArray& bytes);

// Stops the process the way libFuzzer reports a crash: a broken promise of
// the code under test, not of the input.
[[noreturn]] void Fail(const char* what);

} // namespace FuzzSupport
