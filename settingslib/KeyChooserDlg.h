#pragma once

#include "stations/VX7Keyboard.h"

#include <QDialog>
#include <QString>

class QComboBox;

// Picks the key, or the two keys pressed together, that triggers one
// function: two lists of the keyboard's key names, each starting with
// "Null" for no key. OK gives the key-assignment text to store and the
// names to show; Cancel leaves both as they were.
class CKeyChooserDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10400;
    static constexpr int kFirstListId = 1153;
    static constexpr int kSecondListId = 1154;
    static constexpr int kFirstLabelId = 10401;
    static constexpr int kSecondLabelId = 10402;

    explicit CKeyChooserDlg(QWidget* parent = nullptr);

    // The caller's keyboard (not owned) with its bump-bar maps loaded; its
    // type is set to the dialog's keyboard type while the dialog runs.
    void SetKeyboard(CVX7Keyboard* keyboard) { m_keyboard = keyboard; }
    // 0 the PC keyboard, 1 to 6 a bump-bar model.
    void SetKeyboardType(int type) { m_keyboardType = type; }
    void SetAssignmentText(const QString& text) { m_assignment = text; }
    void SetTitle(const QString& title) { m_title = title; }

    QString GetAssignmentText() const { return m_assignment; }
    QString GetShownText() const { return m_shown; }

    // What showing the dialog first does; public so tests can run it unshown.
    void InitDialog();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CVX7Keyboard& Keyboard();
    void FillList(QComboBox* list);

    CVX7Keyboard* m_keyboard = nullptr;
    // Stands in when the caller gives none: the built-in maps.
    CVX7Keyboard m_builtInKeyboard;
    int m_keyboardType = 0;
    QString m_assignment;
    QString m_shown;
    QString m_title;
    QComboBox* m_first = nullptr;
    QComboBox* m_second = nullptr;
    bool m_initialised = false;
};
