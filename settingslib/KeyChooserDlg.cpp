/*
 * Lets the user pick one or two keys from lists of key names and turns the choice into a text to
 * store and a text to show. InitDialog parses the given assignment into list positions when the
 * dialog is first shown; accept goes the other way. Both lists have "Null" at index 0, so a list
 * index is the keyboard's key index plus one. The keyboard, its type and the assignment must be
 * set before the dialog is shown.
 */
#include "settingslib/KeyChooserDlg.h"

#include "platform/GuardedCall.h"
#include "widgets/DialogParts.h"
#include "widgets/DialogTranslator.h"
#include "widgets/DialogUnits.h"

#include <QComboBox>
#include <QLabel>

namespace {

const QString kNull = QStringLiteral("Null");

} // namespace

CKeyChooserDlg::CKeyChooserDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Key"));
    setFixedSize(DialogUnits::Size(166, 67));

    CVX7Keyboard::BumpBarTables builtIn;
    // Gives the same built-in key map to all the bump-bar tables.
    builtIn.fill(CVX7Keyboard::BuiltInBumpBarKeys());
    m_builtInKeyboard.SetBumpBarTables(builtIn);

    auto* firstCaption = new QLabel(QStringLiteral("Key"), this);
    DialogParts::Place(firstCaption, kFirstLabelId, DialogUnits::Rect(7, 7, 68, 8));
    auto* secondCaption = new QLabel(QStringLiteral("Key"), this);
    DialogParts::Place(secondCaption, kSecondLabelId, DialogUnits::Rect(91, 7, 68, 8));
    m_first = new QComboBox(this);
    firstCaption->setBuddy(m_first);
    DialogParts::Place(m_first, kFirstListId, DialogUnits::Rect(7, 18, 68, 14));
    auto* plus = new QLabel(QStringLiteral("+"), this);
    plus->setAlignment(Qt::AlignCenter);
    plus->setGeometry(DialogUnits::Rect(77, 19, 12, 10));
    m_second = new QComboBox(this);
    secondCaption->setBuddy(m_second);
    DialogParts::Place(m_second, kSecondListId, DialogUnits::Rect(91, 18, 68, 14));
    DialogParts::AddOkCancel(this, DialogUnits::Rect(55, 45, 50, 14), DialogUnits::Rect(109, 45, 50, 14));
}

CVX7Keyboard& CKeyChooserDlg::Keyboard()
{
    return m_keyboard ? *m_keyboard : m_builtInKeyboard;
}

void CKeyChooserDlg::showEvent(QShowEvent* event)
{
    GuardedCall("key chooser opening", [&] { InitDialog(); });
    QDialog::showEvent(event);
}

void CKeyChooserDlg::FillList(QComboBox* list)
{
    const CVX7Keyboard& keyboard = Keyboard();
    list->clear();
    list->addItem(kNull);
    for (int key = 0; key < keyboard.GetKeyCount(); ++key)
        list->addItem(keyboard.GetKeyName(key));
    list->setCurrentIndex(0);
}

void CKeyChooserDlg::InitDialog()
{
    // Showing the dialog again must not refill the lists, which would discard the user's choice.
    if (std::exchange(m_initialised, true))
        return;
    CVX7Keyboard& keyboard = Keyboard();
    // Set before FillList, which reads the key names from the keyboard.
    keyboard.SetKeyboardType(m_keyboardType);
    FillList(m_first);
    FillList(m_second);
    int first = 0;
    int second = 0;
    // A code the keyboard lacks, and an absent second key, show "Null";
    // so does 0 even where a bump-bar map holds 0 for an unset key.
    const auto itemOf = [&keyboard](int code) { return code == 0 ? 0 : keyboard.GetKeyIndex(code) + 1; };
    // A text that cannot be parsed leaves both lists on "Null".
    if (CVX7Keyboard::ParseKeyAssignment(m_assignment, first, second)) {
        m_first->setCurrentIndex(itemOf(first));
        m_second->setCurrentIndex(itemOf(second));
    }
    setWindowTitle(m_title);
    CDialogTranslator().TranslateDialog(this);
}

void CKeyChooserDlg::accept()
{
    GuardedCall("key chooser OK", [&] {
        CVX7Keyboard& keyboard = Keyboard();
        // The caller may share this keyboard, so the type is set again before codes are looked up.
        keyboard.SetKeyboardType(m_keyboardType);
        const int a = m_first->currentIndex();
        const int b = m_second->currentIndex();
        QString shown;
        if (a > 0)
            shown = m_first->itemText(a);
        // Keys A and B show as "A + B"; with the first list on "Null" just "B" is shown, without
        // the plus.
        if (b > 0)
            shown += (shown.isEmpty() ? QString() : QStringLiteral(" + ")) + m_second->itemText(b);
        m_shown = shown;
        // Undoes the shift made by "Null": item 5 is key index 4, and "Null" asks for index -1.
        m_assignment = CVX7Keyboard::FormatKeyAssignment(keyboard.GetKeyCode(a - 1), keyboard.GetKeyCode(b - 1));
    });
    QDialog::accept();
}
