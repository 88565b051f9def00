#include "settingslib/LibraryLanguage.h"

#include "common/LanguageManager.h"
#include "common/SysSetting.h"

ScopedLibraryLanguage::ScopedLibraryLanguage()
{
    CSysSetting system;
    system.Load();
    const QString file = system.GetLanFN();
    if (!file.isEmpty())
        CLanguageManager::GetInstance().Load(file);
}

ScopedLibraryLanguage::~ScopedLibraryLanguage()
{
    CLanguageManager::GetInstance().Clear();
}

void LoadSheetLanguage()
{
    CSysSetting system;
    system.Load();
    CLanguageManager::GetInstance().Load(system.GetLanFN());
}
