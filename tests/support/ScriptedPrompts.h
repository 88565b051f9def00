#pragma once

#include "common/Prompts.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <deque>
#include <mutex>

// Keeps every message box asked for and answers from a script; once the
// script is used up, every box answers with the fallback answer (Cancel, or
// No where there is no Cancel, unless set otherwise).
class ScriptedPrompts : public IPrompts {
public:
    struct Asked {
        QString text;
        QString caption;
        Buttons buttons;
        Icon icon;
    };

    Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon icon) override
    {
        std::lock_guard lock(m_mutex);
        m_asked.append({text, caption, buttons, icon});
        if (!m_script.empty()) {
            const Answer next = m_script.front();
            m_script.pop_front();
            return next;
        }
        if (m_fallback)
            return *m_fallback;
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }

    // Queues the answer to the next box.
    void Then(Answer answer)
    {
        std::lock_guard lock(m_mutex);
        m_script.push_back(answer);
    }
    void SetFallback(Answer answer)
    {
        std::lock_guard lock(m_mutex);
        m_fallback = answer;
    }
    QList<Asked> asked() const
    {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Asked& a : asked())
            out << a.text;
        return out;
    }

private:
    mutable std::mutex m_mutex;
    QList<Asked> m_asked;
    std::deque<Answer> m_script;
    std::optional<Answer> m_fallback;
};
