#pragma once

#include "widgets/FileDialogPicker.h"
#include "widgets/MessageBoxPrompts.h"

// The library's own application state: built when the library is loaded,
// it makes the toolkit's message boxes and file dialogs the library's
// prompts and pickers. It creates no window and no application object; the
// library has its own log and language table besides.
class CZentaboApp {
public:
    CZentaboApp();
    ~CZentaboApp();
    CZentaboApp(const CZentaboApp&) = delete;
    CZentaboApp& operator=(const CZentaboApp&) = delete;

private:
    MessageBoxPrompts m_prompts;
    FileDialogPicker m_picker;
};

extern CZentaboApp theApp;
