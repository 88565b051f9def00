#pragma once

#include "WaitLimit.h"

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>

class QWidget;

// Scripts the modal dialogs that the code under test runs. Each queued step
// runs once, from a timer inside the dialog's own modal loop, on the next
// modal window that shows up and has not had a step yet. A dialog that
// appears with no step left, or a step whose dialog does not appear in time,
// fails the test and closes every modal window, so no test hangs in a loop.
//
//     ModalDriver driver;
//     driver.Then([](QWidget& d) { ModalDriver::Click(d, "1"); });
//     EXPECT_EQ(RunTheDialog(), 1);
class ModalDriver : public QObject {
public:
    using Step = std::function<void(QWidget& dialog)>;

    explicit ModalDriver(std::chrono::milliseconds patience = kWaitLimit);
    ~ModalDriver() override;

    ModalDriver& Then(Step step);
    // Steps that only close the dialog: by the button of that object name,
    // or a message box by its standard button.
    ModalDriver& ThenClick(const QString& objectName);
    ModalDriver& ThenAnswer(QMessageBox::StandardButton button);

    // Every step ran.
    bool Finished() const { return m_steps.empty(); }
    // Object names (or class names) of the dialogs steps ran on, in order.
    QStringList Seen() const { return m_seen; }

    // Helpers for steps. A control is found by object name anywhere in the
    // dialog; a missing one fails the test. Clicks are queued so that the
    // step returns before any dialog the click opens starts its own loop.
    static QWidget* Find(QWidget& dialog, const QString& objectName);
    static void Click(QWidget& dialog, const QString& objectName);
    static void ClickAt(QWidget& dialog, const QString& objectName, QPoint point);
    static void SetChecked(QWidget& dialog, const QString& objectName, bool checked);
    static void SetText(QWidget& dialog, const QString& objectName, const QString& text);

private:
    void Poll();
    void Fail(const QString& why);
    bool Handled(const QWidget* widget) const;

    QTimer m_timer;
    QElapsedTimer m_waiting;
    std::chrono::milliseconds m_patience;
    std::deque<Step> m_steps;
    QList<QPointer<QWidget>> m_handled;
    QStringList m_seen;
    bool m_busy = false;
};
