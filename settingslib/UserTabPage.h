#pragma once

#include "settingslib/SheetPage.h"

#include <functional>

class CTabCtrlEx;
class CUserSettingDlg;

// A sheet page with one tab per user ("Screen 1", "Screen 2"), each tab
// owning one per-user dialog of the page's kind.
class CUserTabPage : public CSheetPage {
    Q_OBJECT
public:
    static constexpr int kTabCtrlId = 8048;

    CUserTabPage(int pageId, QWidget* parent = nullptr);

    // Adds or deletes tabs from the end until there are count; before the
    // page is open the count is only remembered.
    void SetUserCount(int count);
    int GetUserCount() const;
    CTabCtrlEx* GetTabCtrl() const { return m_tabs; }
    CUserSettingDlg* GetUserDialog(int index) const;
    void ForEachDialog(const std::function<void(CUserSettingDlg&)>& fn) const;

    void OnOK() override;

protected:
    void OnInitDialog() override;
    // A new per-user dialog for user index; count is the number of tabs being
    // made.
    virtual CUserSettingDlg* CreateUserDialog(int user, int count) = 0;

private:
    CTabCtrlEx* m_tabs = nullptr;
    int m_rememberedCount = -1;
};
