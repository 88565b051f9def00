#pragma once

#include "settingslib/SheetPage.h"

class CDlgKeyAssignment;
class QComboBox;

// The key assignment page: the keyboard type of user A and one key
// assignment dialog for user A, whatever the number of users.
class CVXPPKey : public CSheetPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11400;
    static constexpr int kKeyboardTypeId = 1241;

    explicit CVXPPKey(QWidget* parent = nullptr);

    // Counts above one are ignored: the page never shows user B.
    void SetUserCount(int count);
    // Passed to the dialog once it exists, else kept for the page's opening.
    void SetDeviceType(int deviceType);
    CDlgKeyAssignment* GetKeyDialog() const { return m_dialog; }
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    void OnKeyboardTypeChanged();

    QComboBox* m_keyboardType = nullptr;
    CDlgKeyAssignment* m_dialog = nullptr;
    int m_rememberedCount = -1;
    int m_rememberedDeviceType = -1;
};
