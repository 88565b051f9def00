/*
 * Lets a test see what the code under test told or asked the user: messages and questions land in
 * two separate lists in arrival order, and readers get copies taken under the mutex that guards
 * the appends.
 */
#pragma once

#include "common/Notifier.h"

#include <QStringList>
#include <mutex>

// Keeps every message and question; answers questions with a set answer.
class RecordingNotifier : public Notifier {
public:
    void message(const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_messages << text;
    }
    bool question(const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_questions << text;
        return m_answer;
    }
    void setAnswer(bool yes) { m_answer = yes; }
    QStringList messages() const
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    QStringList questions() const
    {
        std::lock_guard lock(m_mutex);
        return m_questions;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_messages;
    QStringList m_questions;
    // Questions are answered no until setAnswer changes it.
    bool m_answer = false;
};
