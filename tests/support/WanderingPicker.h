#pragma once

#include "ScriptedFilePicker.h"

#include <QDir>

// A scripted file dialog that leaves the current folder elsewhere, as real
// ones may.
class WanderingPicker : public ScriptedFilePicker {
public:
    explicit WanderingPicker(QString elsewhere) : m_elsewhere(std::move(elsewhere)) {}
    std::optional<QString> PickFile(const FileRequest& request) override
    {
        QDir::setCurrent(m_elsewhere);
        return ScriptedFilePicker::PickFile(request);
    }

private:
    QString m_elsewhere;
};
