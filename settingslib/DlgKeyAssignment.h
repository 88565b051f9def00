#pragma once

#include "settingslib/KeyAssignGrid.h"
#include "settingslib/UserSettingDlg.h"
#include "stations/VX7Keyboard.h"

class CButtonST;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

// User A's keys on the "Bump Bar Key Assignment" page: the bump-off key of
// each order number, the five order-status keys, double-click bumping and
// the grid of function keys. The bump-off and order-status keys reach the
// setting object as soon as they are chosen, the rest on the sheet's OK. A
// stored key the user's keyboard lacks makes the page write its state and
// save the settings file at once, so the stored texts survive as they are.
class CDlgKeyAssignment : public CUserSettingDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 8039;
    enum ControlId {
        kBumpOffCheckId = 10801,
        kBumpOffListId = 1066,
        kBumpOffKeyId = 1069,
        kStatusCheckId = 10802,
        kStatusListId = 1084,
        kStatusNamesId = 1266,
        kStatusKeyId = 1051,
        kDoubleClickId = 8085,
        kSpeedId = 8086,
        kGridId = 8050,
    };

    explicit CDlgKeyAssignment(QWidget* parent = nullptr);
    ~CDlgKeyAssignment() override;

    void LoadFromSetting(CVXSetting& setting, SettingUserIndex user) override;
    void SaveToSetting(CVXSetting& setting) override;
    void SaveSetting() override;

    // The page's keyboard-type choice changed: the rows show the new names.
    void SetKeyboardType(int keyboardType);
    int GetKeyboardType() const { return m_keyboardType; }
    // The station's device type changed: the grid is built for its table.
    void SetDeviceType(int deviceType);
    int GetDeviceType() const { return m_tableKind; }
    bool HasUnmatchedKeys() const { return m_unmatched; }

    // The assignment text a key button holds beside the names it shows.
    static QString GetKeyData(const QAbstractButton& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void FillLists();
    void FillStatusNames(int selected);
    void BuildGrid();
    void LoadRows();
    void ReloadRows();
    QString KeyNames(const QString& text);
    // As KeyNames; a stored key without names raises the unmatched-key mark.
    QString MatchedKeyNames(const QString& text);
    void SetKeyButton(CButtonST* button, const QString& text);
    void WriteBackUnmatched();
    void ReadControls();
    void WriteControls();

    void ShowBumpOffKey();
    void ShowStatusKey();
    void OnBumpOffKey();
    void OnStatusKey();
    void OnStatusNames();
    void OnSpeedLeft();
    QString OnKeyCell(int row, int column, const QString& shown);
    // Runs the key chooser for text; false on Cancel.
    bool ChooseKey(const QString& text, const QString& title, QString& chosen, QString& shown);
    // The same for a key button, which then holds and shows the choice.
    bool ChooseButtonKey(CButtonST& button, const QCheckBox& title, QString& chosen);

    CKeyAssignGrid m_gridBuilder;
    CVX7Keyboard m_keyboard;
    int m_keyboardType = -1;
    int m_tableKind = 0;
    bool m_unmatched = false;
    bool m_bumpOffEnabled = false;
    bool m_statusEnabled = false;
    bool m_doubleClick = false;
    QString m_speed;
    // The fields go to the controls only at the end of the opening; reading
    // them back before then would lose the loaded values.
    bool m_controlsShown = false;

    QCheckBox* m_bumpOffCheck = nullptr;
    QComboBox* m_bumpOffList = nullptr;
    CButtonST* m_bumpOffKey = nullptr;
    QCheckBox* m_statusCheck = nullptr;
    QComboBox* m_statusList = nullptr;
    CButtonST* m_statusKey = nullptr;
    QCheckBox* m_doubleClickCheck = nullptr;
    QLineEdit* m_speedEdit = nullptr;
    QTableWidget* m_grid = nullptr;
};
