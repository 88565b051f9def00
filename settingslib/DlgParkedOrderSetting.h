#pragma once

#include "settingslib/UserSettingDlg.h"

class CButtonST;
class CPicLabel;
class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The parked-order and order-icon settings on the "Parked orders & Icons"
// page: confirming a park, the parked list's colours, and the 32 order icons
// (a note and a picture file each) shared by every station.
class CDlgParkedOrderSetting : public CUserSettingDlg {
public:
    static constexpr int kDialogId = 8054;
    static constexpr int kIconCount = 32;

    explicit CDlgParkedOrderSetting(QWidget* parent = nullptr);

    void LoadFromSetting(CVXSetting& setting, SettingUserIndex user) override;
    void SaveToSetting(CVXSetting& setting) override;

    QTreeWidget* IconList() const { return m_list; }
    void OnRowSelected();
    void OnEdit();
    void OnRemove();

private:
    QTreeWidgetItem* SelectedRow() const;
    void ShowPreview(const QString& file);

    QCheckBox* m_confirm = nullptr;
    CButtonST* m_attribute = nullptr;
    QTreeWidget* m_list = nullptr;
    CPicLabel* m_preview = nullptr;
    QLabel* m_size = nullptr;
};
