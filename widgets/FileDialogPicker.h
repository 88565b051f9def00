#pragma once

#include "common/FilePicker.h"

// Picks through a modal QFileDialog over the active window.
class FileDialogPicker final : public IFilePicker {
public:
    std::optional<QString> PickFile(const FileRequest& request) override;
    std::optional<QString> PickFolder(const QString& caption, const QString& start) override;
};
