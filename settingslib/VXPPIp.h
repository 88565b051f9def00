#pragma once

#include "settingslib/SheetPage.h"

#include <QList>
#include <QPixmap>
#include <array>

class CButtonST;
class CImageListBox;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

// The address and screen mode page: how the main program reaches and drives
// the station, one or two users on its screen, and the resolution of each
// panel display format. Screen mode and device type changes reach the rest
// of the sheet at once, through the two signals.
class CVXPPIp : public CSheetPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11300;
    static constexpr int kFormatCount = 24;

    explicit CVXPPIp(QWidget* parent = nullptr);

    void LoadFromSetting();
    void SaveToSetting();
    void OnOK() override { SaveToSetting(); }

    // Share B of a split screen as the complement of share A.
    static int ComplementShare(int share);
    // The resolution index of panel display format i (0..23).
    int GetFormatResolution(int i) const { return m_formats.at(i).resolution; }

Q_SIGNALS:
    void deviceTypeChanged(int deviceType);
    void screenModeChanged(int userMode);

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Screen {
        QString name;
        int attr = -1;
        int share = -1;
    };
    struct Format {
        int id = 0;
        int resolution = -1;
    };

    void BuildControls();
    QWidget* BuildAddressGroup();
    QWidget* BuildSplitGroup();
    QWidget* BuildOthersGroup();
    QWidget* BuildPanelGroup();
    void ConnectHandlers();
    void LoadPictures();
    void ApplyDeviceType(int deviceType);
    void FillResolutions(int count);
    void ShowValues();
    void ShowScreen(int screen);
    void TakeShownScreen();
    void EnableSplitControls(bool enable);
    bool IsDefault() const;

    void OnScreenMode();
    void OnShownScreen();
    void OnAttribute();
    void OnDeviceType();
    void OnFormatSelected();
    void OnResolutionChosen();
    void OnPortLeft();

    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QComboBox* m_deviceType = nullptr;
    QButtonGroup* m_mode = nullptr;
    QComboBox* m_function = nullptr;
    QComboBox* m_screen = nullptr;
    QLineEdit* m_name = nullptr;
    CButtonST* m_attribute = nullptr;
    QButtonGroup* m_share = nullptr;
    QLabel* m_shareLabel = nullptr;
    QComboBox* m_splitMethod = nullptr;
    QComboBox* m_beepPitch = nullptr;
    QComboBox* m_codePage = nullptr;
    CImageListBox* m_pictures = nullptr;
    QComboBox* m_resolution = nullptr;
    QList<QPixmap> m_images;

    std::array<Screen, 2> m_screens;
    std::array<Format, kFormatCount> m_formats{};
    int m_shown = 0;
    int m_userMode = -1;
    int m_functionValue = -1;
    int m_beep = -1;
    int m_split = -1;
    int m_codePageValue = -1;
    int m_deviceTypeValue = -1;
};
