/*
 * Shows a prompt as a modal QMessageBox. Two helpers turn the prompt's button set and icon into
 * Qt's values, and Ask maps the button that closed the box back to an Answer.
 */
#include "widgets/MessageBoxPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

QMessageBox::StandardButtons standardButtons(IPrompts::Buttons buttons)
{
    switch (buttons) {
    case IPrompts::Buttons::Ok:
        return QMessageBox::Ok;
    case IPrompts::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case IPrompts::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case IPrompts::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // A value that matches no case still gets an OK button, so the box can be answered.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(IPrompts::Icon icon)
{
    switch (icon) {
    case IPrompts::Icon::Information:
        return QMessageBox::Information;
    case IPrompts::Icon::Warning:
        return QMessageBox::Warning;
    case IPrompts::Icon::Critical:
        return QMessageBox::Critical;
    case IPrompts::Icon::Question:
        return QMessageBox::Question;
    // Leaves the switch for the shared return, so None and any unmatched value both show no icon.
    case IPrompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

}

IPrompts::Answer MessageBoxPrompts::Ask(const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    // The box belongs to whatever window is in front, as a message box
    // without an owner would under Windows.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(boxIcon(icon), caption, text, standardButtons(buttons), parent);
    // Blocks until the box is closed and returns the standard button that closed it.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Cancel arrives here. A Yes/No box has no Cancel, so there any result other than the two
        // buttons counts as No.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}
