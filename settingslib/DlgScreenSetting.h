#pragma once

#include "settingslib/UserSettingDlg.h"
#include "settingslib/UserValueBinder.h"

#include <QList>
#include <QPixmap>

class CButtonST;
class CImageListBox;
class QComboBox;

// One user's main screen settings on the "Main Screen Property" page: the
// station's title (edited on user A's tab), the panel formats the user
// switches between, panel lines and numbers, colours and the order sorting.
class CDlgScreenSetting : public CUserSettingDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 11100;
    static constexpr int kFormatCount = 36;
    static constexpr int kDeviceFormatCount = 24;

    explicit CDlgScreenSetting(QWidget* parent = nullptr);

    // Refills the format lists for the device type.
    void SetDeviceType(int deviceType);
    int GetDeviceType() const { return m_deviceType; }

    void LoadFromSetting(CVXSetting& setting, SettingUserIndex user) override;
    void SaveToSetting(CVXSetting& setting) override;

    // Panel format id of a list position, -1 outside the table; and back.
    static int FormatIdAt(int position);
    static int PositionOfFormat(int id);

private:
    void BuildControls();
    void LayoutControls();
    void BuildTitleControls();
    void BindFormatLists();
    void FillFormatLists(int count);
    void SelectFormats(const CVXSetting& setting, SettingUserIndex user);
    void EnableSortChoices();

    CUserValueBinder m_binder;
    QList<QPixmap> m_images;
    CImageListBox* m_enabled = nullptr;
    CImageListBox* m_default = nullptr;
    QComboBox* m_sortMode = nullptr;
    QComboBox* m_sortBy = nullptr;
    QComboBox* m_sortOrder = nullptr;
    QList<QWidget*> m_titleControls;
    int m_deviceType = -1;
};
