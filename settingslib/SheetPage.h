#pragma once

#include <QWidget>

class CVXSetting;

// One page of the station settings sheet. A page counts as open ("has a
// window") once the sheet has initialised it; values handed to it before
// then are remembered and applied at that point.
class CSheetPage : public QWidget {
    Q_OBJECT
public:
    explicit CSheetPage(QWidget* parent = nullptr);

    void SetSetting(CVXSetting* setting) { m_setting = setting; }
    CVXSetting* GetSetting() const { return m_setting; }
    bool HasWindow() const { return m_initialised; }
    // Runs the page's initialisation the first time only.
    void InitPage();
    // The sheet's OK: the page writes its values into the setting object.
    virtual void OnOK() = 0;

protected:
    virtual void OnInitDialog() = 0;

    CVXSetting* m_setting = nullptr;

private:
    bool m_initialised = false;
};
