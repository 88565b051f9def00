#pragma once

// Loads the language file that the system settings name into the library's
// language table; nothing when they name none.
void LoadLibraryLanguage();

// The library's language table filled from the language file that the
// system settings name, for as long as one dialog runs; emptied again
// afterwards, so each call starts from an empty table as the library did.
class ScopedLibraryLanguage {
public:
    ScopedLibraryLanguage();
    ~ScopedLibraryLanguage();
    ScopedLibraryLanguage(const ScopedLibraryLanguage&) = delete;
    ScopedLibraryLanguage& operator=(const ScopedLibraryLanguage&) = delete;
};

// Loads the language file that the system settings name into the library's
// table, or the built-in texts when they name none; the settings sheet does
// so each time it is set up.
void LoadSheetLanguage();
