#pragma once

#include "common/SettingUserIndex.h"
#include "common/VXSettingValues.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CButtonST;
class CVXSetting;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// Builds the controls of a per-user setting dialog, each named by its
// control id and tied to one value of the user, so loading and saving walk
// one list. Values are saved in the order the controls were bound; the
// dialog lays the controls out afterwards (CDialogLayout), so the order of
// the writes and the order on screen are each free of the other.
class CUserValueBinder {
public:
    using Radio = std::pair<int, QString>;

    explicit CUserValueBinder(QWidget& dialog);
    ~CUserValueBinder();
    CUserValueBinder(const CUserValueBinder&) = delete;
    CUserValueBinder& operator=(const CUserValueBinder&) = delete;

    QCheckBox* Check(int id, const QString& text, VxValue key);
    QCheckBox* CheckOption(int id, const QString& text, int option);
    QComboBox* Choice(int id, const QStringList& entries, VxValue key);
    QComboBox* ChoiceOption(int id, const QStringList& entries, int option);
    QButtonGroup* Radios(const QList<Radio>& radios, VxValue key);
    // mode is the colour picker's mode when the button is clicked.
    CButtonST* Attr(int id, const QString& text, VxValue key, int mode = 0);
    CButtonST* AttrOption(int id, const QString& text, int option);
    QLineEdit* Text(int id, VxValue key);
    // Shown with "%d", saved as TextToInt reads it (0 when it cannot).
    QLineEdit* Number(int id, VxValue key);
    QLineEdit* NumberOption(int id, int option);
    // A one-character text stored as its code (0 for an empty text).
    QLineEdit* Character(int id, VxValue key);

    // A control bound by hand: its own load and save.
    void Bind(std::function<void(const CVXSetting&, SettingUserIndex)> load,
              std::function<void(CVXSetting&, SettingUserIndex)> save);
    // Controls bound from now on save only for users the test accepts (all
    // users when it is empty).
    void SaveOnlyWhen(std::function<bool(SettingUserIndex)> test) { m_saveWhen = std::move(test); }
    // Takes an unbound control into the dialog, where its layout finds it.
    void Place(QWidget* control);

    void Load(const CVXSetting& setting, SettingUserIndex user) const;
    void Save(CVXSetting& setting, SettingUserIndex user) const;

    // Runs after a pick on any attribute button was accepted.
    void SetAfterPick(std::function<void(CButtonST&)> afterPick) { m_afterPick = std::move(afterPick); }

    static void WarnInvalidNumber();
    // Shows the number-check warning when the text is not a plain number;
    // true when it did.
    static bool WarnUnlessNumber(const QString& text);
    // The warning each time edit is left holding no plain number.
    void WarnWhenLeftInvalid(QLineEdit* edit);
    // Runs fn when edit loses the focus, while the binder lives: a focused
    // edit loses the focus again when its dialog is destroyed.
    void OnFocusOut(QLineEdit* edit, std::function<void()> fn);

private:
    struct Binding {
        std::function<void(const CVXSetting&, SettingUserIndex)> load;
        std::function<void(CVXSetting&, SettingUserIndex)> save;
    };

    CButtonST* NewAttrButton(int id, const QString& text, int mode);
    void BindAttr(CButtonST* button, std::function<int(const CVXSetting&, SettingUserIndex)> read,
                  std::function<void(CVXSetting&, SettingUserIndex, int)> write);
    QLineEdit* NewEdit(int id);

    QWidget& m_dialog;
    std::vector<Binding> m_bindings;
    std::function<void(CButtonST&)> m_afterPick;
    std::function<bool(SettingUserIndex)> m_saveWhen;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
