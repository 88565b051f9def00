#pragma once

#include "settingslib/UserSettingDlg.h"
#include "settingslib/UserValueBinder.h"

#include <array>

class CButtonST;
class QButtonGroup;
class QCheckBox;
class QComboBox;

// One user's order panel settings on the "Order Property" page: the order
// caption, its colours, the timer alerts, the focused item, beeps and the
// backup of deleted orders.
class CDlgOrderSetting : public CUserSettingDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10900;
    static constexpr int kSingleLine = 0;
    static constexpr int kTwoLines = 1;
    static constexpr int kLineCount = 10;

    explicit CDlgOrderSetting(QWidget* parent = nullptr);

    // Set on the first dialog when the page creates two tabs at once.
    void SetFirstOfTwoTabs(bool first) { m_firstOfTwo = first; }
    bool IsFirstOfTwoTabs() const { return m_firstOfTwo; }

    void LoadFromSetting(CVXSetting& setting, SettingUserIndex user) override;
    void SaveToSetting(CVXSetting& setting) override;

    // Refills the line choices for the mode; every line and position goes
    // back to its first entry.
    void ApplyCaptionMode(int mode);
    // The order status and order type buttons take the background of the
    // line they are on.
    void UpdateLineColors();
    void CheckTimerIconLine();
    int GetCaptionMode() const { return m_captionMode; }

private:
    struct LinePair {
        QComboBox* line = nullptr;
        QComboBox* position = nullptr;
    };

    void BuildControls();
    void LayoutControls();
    void BindLinePair(LinePair& pair, int lineId, int positionId, VxValue line, VxValue position);
    void BindIconLine(int lineId, int positionId);
    void ConnectHandlers();
    bool IsFooter(const QComboBox* line) const;
    int LineIndexOf(int stored) const;
    int StoredLineOf(int index) const;
    void OnCaptionMode(int mode);

    CUserValueBinder m_binder;
    QButtonGroup* m_capType = nullptr;
    std::array<LinePair, kLineCount> m_lines{};
    LinePair* m_timer = nullptr;
    LinePair* m_icon = nullptr;
    LinePair* m_status = nullptr;
    LinePair* m_type = nullptr;
    QCheckBox* m_showTimer = nullptr;
    QCheckBox* m_showIcon = nullptr;
    CButtonST* m_normal = nullptr;
    CButtonST* m_footer = nullptr;
    CButtonST* m_statusAttr = nullptr;
    CButtonST* m_typeAttr = nullptr;
    int m_captionMode = kSingleLine;
    bool m_firstOfTwo = false;
};
