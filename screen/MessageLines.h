#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

// Lines of a user view that change by themselves on each draw pass: a list
// of messages rotating by one message, and one message alternating with
// blanks. Both time themselves within the current minute (second x 1000 +
// millisecond of the UTC time, from Clock), so at a minute change a line
// may move early. Set on the user-interface thread, read on the status
// thread; each guards its fields with its own lock.

class CScrollInfo {
public:
    static constexpr int StepMs = 800;

    void Clear();
    void AddMessage(const QString& text);
    void SetPrefix(const QString& text);
    QStringList GetMessages() const;
    bool HasMessages() const;
    // The prefix, then every message after a blank, starting one further
    // on each call once a step's time has passed.
    QString GetText();

private:
    mutable std::mutex m_lock;
    QStringList m_messages;
    int m_index = -1;
    QString m_prefix;
    int m_stamp = 0;
};

class CBlinkInfo {
public:
    static constexpr int StepMs = 500;

    void SetText(const QString& text);
    QString GetText() const;
    bool HasText() const;
    void Clear();
    // The text, or as many blanks, alternating once a step's time has passed.
    QString GetBlinkText();

private:
    mutable std::mutex m_lock;
    QString m_text;
    int m_phase = 0; // -1 cleared, 0 blank, 1 shown
    int m_stamp = 0;
};
