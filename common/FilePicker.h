#pragma once

#include "common/InstalledSeam.h"

#include <QString>

#include <optional>

// Choosing a file or a folder, through IFilePicker::current(), so that the
// toolkit's file dialog stays above this library and tests answer from a
// script.
class IFilePicker {
public:
    struct FileRequest {
        enum class Purpose { Open, Save };
        Purpose purpose = Purpose::Open;
        QString caption;
        // The file offered first, or the folder to start in.
        QString start;
        // Name filters as "Text files (*.txt);;All files (*)".
        QString filter;
        // Added to a saved name typed without one, e.g. "xml".
        QString defaultSuffix;
    };

    virtual ~IFilePicker() = default;

    // The chosen file's path; nothing when the person cancelled.
    virtual std::optional<QString> PickFile(const FileRequest& request) = 0;
    // The chosen folder; nothing when the person cancelled.
    virtual std::optional<QString> PickFolder(const QString& caption, const QString& start) = 0;

    static IFilePicker& current();
    // Installs a picker (not owned); nullptr restores the default, which
    // picks nothing.
    static void install(IFilePicker* picker);
};

using ScopedFilePicker = ScopedSeam<IFilePicker>;
