#pragma once

#include "platform/Synchronized.h"

#include <QString>
#include <QStringList>

// Lines of a user view that change by themselves on each draw pass: a list
// of messages rotating by one message, and one message alternating with
// blanks. Both time themselves within the current minute (second x 1000 +
// millisecond of the UTC time, from Clock), so at a minute change a line
// may move early. Set on the user-interface thread, read on the status
// thread; each guards its fields with its own lock.

class CScrollInfo {
public:
    static constexpr int kStepMs = 800;

    void Clear();
    void AddMessage(const QString& text);
    void SetPrefix(const QString& text);
    QStringList GetMessages() const;
    bool HasMessages() const;
    // The prefix, then every message after a blank, starting one further
    // on each call once a step's time has passed.
    QString GetText();

private:
    struct State {
        QStringList messages;
        int index = -1;
        QString prefix;
        int stamp = 0;
    };
    // The messages, the rotation and its stamp.
    Synchronized<State> m_scroll;
};

class CBlinkInfo {
public:
    static constexpr int kStepMs = 500;

    void SetText(const QString& text);
    QString GetText() const;
    bool HasText() const;
    void Clear();
    // The text, or as many blanks, alternating once a step's time has passed.
    QString GetBlinkText();

private:
    struct State {
        QString text;
        int phase = 0; // -1 cleared, 0 blank, 1 shown
        int stamp = 0;
    };
    // The text, the phase and its stamp.
    Synchronized<State> m_blink;
};
