#pragma once

#include "common/PromptingNotifier.h"
#include "widgets/FileDialogPicker.h"
#include "widgets/MessageBoxPrompts.h"

// The library's own application state: built when the library is loaded,
// it makes the toolkit's message boxes and file dialogs the library's
// prompts and pickers, and the notices of its lower layers (language table,
// database) message boxes too. It creates no window and no application
// object; the library has its own log and language table besides.
class CZentaboApp {
public:
    CZentaboApp();
    ~CZentaboApp();
    CZentaboApp(const CZentaboApp&) = delete;
    CZentaboApp& operator=(const CZentaboApp&) = delete;

private:
    MessageBoxPrompts m_prompts;
    FileDialogPicker m_picker;
    PromptingNotifier m_notifier{QStringLiteral("Zentabo")};
};

extern CZentaboApp theApp;
