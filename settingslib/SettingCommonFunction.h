#pragma once

class CTabCtrlEx;
class QWidget;

// What every per-user dialog shares: the tab control that holds it, and the
// "Copy setting from screen" button that only makes sense with two tabs.
class CSettingCommonFunction {
public:
    static constexpr int kCopyButtonId = 8138;

    virtual ~CSettingCommonFunction() = default;

    void SetTabCtrl(CTabCtrlEx* tabs) { m_tabs = tabs; }
    CTabCtrlEx* GetTabCtrl() const { return m_tabs; }
    // The other user of a split screen: 1 for user 0, 0 for any other.
    static int GetOtherUser(int user) { return user == 0 ? 1 : 0; }
    // Shows the dialog's button only while there are two tabs or more, with
    // the number of the other screen in its text.
    void UpdateCopyButton(QWidget& dialog, int buttonId, int user) const;

private:
    CTabCtrlEx* m_tabs = nullptr;
};
