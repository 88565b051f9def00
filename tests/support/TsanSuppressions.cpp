// Linked into every test program of a thread-sanitizer build.
//
// Qt is not built with the sanitizer, so the sanitizer never sees its
// mutexes (futexes): what Qt copies under them, and what one thread hands
// another through the posted-event queue, read as races. Calls made from
// inside Qt are left unchecked, and so is a window message, which is made
// on one thread and read on the window's after Qt's queue handed it over
// under that lock (it carries only numbers).
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so.6\n"
           "race:PostWindowMessage\n";
}
