#pragma once

#include "settingslib/UserTabPage.h"

// The four pages whose tabs hold one per-user dialog each.

class CVXPPScreen : public CUserTabPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11600;
    explicit CVXPPScreen(QWidget* parent = nullptr) : CUserTabPage(kPageId, parent) {}
    // Passed to every tab's dialog while the page is open.
    void SetDeviceType(int deviceType);

protected:
    CUserSettingDlg* CreateUserDialog(int user, int count) override;
};

class CVXPPOrder : public CUserTabPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11500;
    explicit CVXPPOrder(QWidget* parent = nullptr) : CUserTabPage(kPageId, parent) {}

protected:
    CUserSettingDlg* CreateUserDialog(int user, int count) override;
};

class CPPBumping : public CUserTabPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11800;
    explicit CPPBumping(QWidget* parent = nullptr) : CUserTabPage(kPageId, parent) {}

protected:
    CUserSettingDlg* CreateUserDialog(int user, int count) override;
};

class CPPSummary : public CUserTabPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11900;
    explicit CPPSummary(QWidget* parent = nullptr) : CUserTabPage(kPageId, parent) {}
    // After an edit of the item filter the summary names may have changed.
    void ApplySummaryTranslation();

protected:
    CUserSettingDlg* CreateUserDialog(int user, int count) override;
};
