#pragma once

#include "common/FilePicker.h"

#include <QList>
#include <deque>
#include <mutex>

// Keeps every file and folder request and answers from a script: a path, or
// nothing for a cancelled dialog. An empty script cancels.
class ScriptedFilePicker : public IFilePicker {
public:
    struct FolderRequest {
        QString caption;
        QString start;
    };

    std::optional<QString> PickFile(const FileRequest& request) override
    {
        std::lock_guard lock(m_mutex);
        m_files.append(request);
        return next();
    }
    std::optional<QString> PickFolder(const QString& caption, const QString& start) override
    {
        std::lock_guard lock(m_mutex);
        m_folders.append({caption, start});
        return next();
    }

    // Queues the answer to the next request; nullopt cancels it.
    void Then(std::optional<QString> answer)
    {
        std::lock_guard lock(m_mutex);
        m_script.push_back(std::move(answer));
    }
    QList<FileRequest> fileRequests() const
    {
        std::lock_guard lock(m_mutex);
        return m_files;
    }
    QList<FolderRequest> folderRequests() const
    {
        std::lock_guard lock(m_mutex);
        return m_folders;
    }

private:
    std::optional<QString> next()
    {
        std::optional<QString> answer;
        if (!m_script.empty()) {
            answer.swap(m_script.front());
            m_script.pop_front();
        }
        return answer;
    }

    mutable std::mutex m_mutex;
    QList<FileRequest> m_files;
    QList<FolderRequest> m_folders;
    std::deque<std::optional<QString>> m_script;
};
