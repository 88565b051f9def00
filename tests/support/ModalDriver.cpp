/*
 * A 5 ms timer that also fires inside the nested loop of a modal dialog looks for the active modal
 * window and gives it the step at the front of the queue. Then and its variants fill that queue,
 * and must do so before the code under test opens the dialog. One elapsed timer measures the wait
 * for the next dialog, and Fail empties the queue and closes what is open.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

ModalDriver::ModalDriver(std::chrono::milliseconds patience) : m_patience(patience)
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start();
    m_waiting.start();
}

ModalDriver::~ModalDriver()
{
    if (!m_steps.empty())
        ADD_FAILURE() << "ModalDriver: " << m_steps.size() << " step(s) never ran";
}

ModalDriver& ModalDriver::Then(Step step)
{
    // An idle driver's clock keeps running, so without this a step queued late could time out at
    // the next poll.
    if (m_steps.empty())
        m_waiting.restart();
    m_steps.push_back(std::move(step));
    return *this;
}

ModalDriver& ModalDriver::ThenClick(const QString& objectName)
{
    return Then([objectName](QWidget& dialog) { Click(dialog, objectName); });
}

ModalDriver& ModalDriver::ThenAnswer(QMessageBox::StandardButton button)
{
    return Then([button](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr) << "not a message box: " << dialog.metaObject()->className();
        QAbstractButton* b = box->button(button);
        ASSERT_NE(b, nullptr) << "the message box has no such button";
        QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
    });
}

bool ModalDriver::Handled(const QWidget* widget) const
{
    // A QPointer turns null when its dialog is destroyed, so a later dialog at the same address
    // still counts as new.
    for (const QPointer<QWidget>& w : m_handled)
        if (w == widget)
            return true;
    return false;
}

void ModalDriver::Poll()
{
    // A step that runs an event loop lets the timer fire again; such polls must not start the next
    // step inside it.
    if (m_busy)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    const bool fresh = modal && modal->isVisible() && !Handled(modal);
    if (!fresh) {
        if (!m_steps.empty() && m_waiting.elapsed() > m_patience.count())
            Fail(QStringLiteral("no dialog appeared for the next step"));
        return;
    }
    if (m_steps.empty()) {
        Fail(QStringLiteral("a dialog appeared with no step left: %1").arg(modal->metaObject()->className()));
        return;
    }
    m_busy = true;
    m_handled.append(modal);
    m_seen << (modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                             : modal->objectName());
    // Taken off the queue before it runs, so a step may itself queue more.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step(*modal);
    m_waiting.restart();
    m_busy = false;
}

void ModalDriver::Fail(const QString& why)
{
    ADD_FAILURE() << "ModalDriver: " << why.toStdString();
    // Cleared first, so that neither a later poll nor the destructor reports the same steps again.
    m_steps.clear();
    // Innermost first, so each loop can end.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A window that refuses to close would otherwise keep this loop going for ever.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

QWidget* ModalDriver::Find(QWidget& dialog, const QString& objectName)
{
    auto* w = dialog.findChild<QWidget*>(objectName);
    if (!w)
        ADD_FAILURE() << "no control \"" << objectName.toStdString() << "\" in " << dialog.metaObject()->className();
    return w;
}

void ModalDriver::Click(QWidget& dialog, const QString& objectName)
{
    if (auto* button = qobject_cast<QAbstractButton*>(Find(dialog, objectName)))
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

void ModalDriver::ClickAt(QWidget& dialog, const QString& objectName, QPoint point)
{
    // Unlike Click, this delivers press and release before it returns. A point of (0, 0) counts as
    // null, and QTest then clicks the centre.
    if (QWidget* w = Find(dialog, objectName))
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, point);
}

void ModalDriver::SetChecked(QWidget& dialog, const QString& objectName, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(Find(dialog, objectName))) {
        // Clicking, unlike setChecked, also emits clicked, so the dialog's handlers run as for a
        // user.
        if (button->isChecked() != checked)
            button->click();
    }
}

void ModalDriver::SetText(QWidget& dialog, const QString& objectName, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(Find(dialog, objectName)))
        edit->setText(text);
}
