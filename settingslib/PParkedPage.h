#pragma once

#include "settingslib/SheetPage.h"

class CDlgParkedOrderSetting;

// The parked orders and icons page: one dialog, for the station as a whole.
class CPParkedPage : public CSheetPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 13000;

    explicit CPParkedPage(QWidget* parent = nullptr);

    // Makes the dialog the first time the page is open; the count does not
    // matter beyond that.
    void SetUserCount(int count);
    CDlgParkedOrderSetting* GetParkedDialog() const { return m_dialog; }
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    CDlgParkedOrderSetting* m_dialog = nullptr;
    int m_rememberedCount = -1;
};
