/*
 * Fills the shared language table from the file named in the system settings.
 */
#include "settingslib/LibraryLanguage.h"

#include "common/LanguageManager.h"
#include "common/SysSetting.h"

void LoadLibraryLanguage()
{
    CSysSetting system;
    system.Load();
    const QString file = system.GetLanFN();
    if (!file.isEmpty())
        CLanguageManager::GetInstance().Load(file);
}

ScopedLibraryLanguage::ScopedLibraryLanguage()
{
    LoadLibraryLanguage();
}

ScopedLibraryLanguage::~ScopedLibraryLanguage()
{
    // Empties the whole shared table, so an inner scope would also take the texts from an outer
    // one.
    CLanguageManager::GetInstance().Clear();
}

void LoadSheetLanguage()
{
    CSysSetting system;
    system.Load();
    CLanguageManager::GetInstance().Load(system.GetLanFN());
}
