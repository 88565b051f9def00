#pragma once

#include <QList>
#include <QObject>

#include <mutex>

// A stand-in main window that keeps every window message posted to it.
class RecordingWindow : public QObject {
    Q_OBJECT
public:
    struct Message {
        int message = 0;
        qintptr wParam = 0;
        qintptr lParam = 0;
        bool operator==(const Message&) const = default;
    };

    QList<Message> Messages() const;
    int Count(int message) const;
    // Delivers what is queued for the window, then answers.
    QList<Message> Delivered();
    // Waits (events processed) until the message has arrived count times.
    bool WaitFor(int message, int count = 1);
    void Clear();

protected:
    bool event(QEvent* event) override;

private:
    mutable std::mutex m_lock;
    QList<Message> m_messages;
};

// Readable in test failures.
void PrintTo(const RecordingWindow::Message& message, std::ostream* out);
