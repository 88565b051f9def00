#pragma once

#include "common/VXSetting.h"

#include <QDialog>
#include <array>

// The bump-bar key maps: the 17 key codes of each of the six bump-bar
// models, as the settings file holds them.
class CBumpBarKeyDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10300;
    static constexpr int kBumpBarTypeCount = 6;

    explicit CBumpBarKeyDlg(QWidget* parent = nullptr);

    // Reads the six maps from the settings file.
    void LoadKeyMaps();
    const CVXSetting::BumpBarKeys& GetKeyMap(int bumpBarType) const { return m_maps.at(bumpBarType); }

private:
    std::array<CVXSetting::BumpBarKeys, kBumpBarTypeCount> m_maps{};
};
