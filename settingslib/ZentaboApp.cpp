/*
 * Points the global prompt and file picker hooks at members of one static object, and clears them
 * before those members are destroyed.
 */
#include "settingslib/ZentaboApp.h"

CZentaboApp theApp;

CZentaboApp::CZentaboApp()
{
    IPrompts::install(&m_prompts);
    IFilePicker::install(&m_picker);
}

CZentaboApp::~CZentaboApp()
{
    IPrompts::install(nullptr);
    IFilePicker::install(nullptr);
}
