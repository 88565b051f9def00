#pragma once

#include "settingslib/SheetPage.h"

class CBackupDB;

// The filters and status bar page. Its controls come later; it keeps the
// sheet's database and the device type, and tells the sheet when the item
// filter was edited.
class CPPFilterBar : public CSheetPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11200;

    explicit CPPFilterBar(QWidget* parent = nullptr) : CSheetPage(parent)
    {
        setObjectName(QString::number(kPageId));
    }

    void SetDatabase(CBackupDB* database) { m_database = database; }
    CBackupDB* GetDatabase() const { return m_database; }
    // Taken whether or not the page is open.
    void SetDeviceType(int deviceType) { m_deviceType = deviceType; }
    int GetDeviceType() const { return m_deviceType; }
    void OnOK() override {}

Q_SIGNALS:
    void filterEdited();

protected:
    void OnInitDialog() override {}

private:
    CBackupDB* m_database = nullptr;
    int m_deviceType = -1;
};
