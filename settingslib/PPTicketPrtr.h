#pragma once

#include "settingslib/SheetPage.h"

class CBackupDB;

// The ticket printer page. Its controls come later; it applies the device
// type while it is open.
class CPPTicketPrtr : public CSheetPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11700;

    explicit CPPTicketPrtr(CBackupDB* database, QWidget* parent = nullptr) : CSheetPage(parent), m_database(database)
    {
        setObjectName(QString::number(kPageId));
    }

    CBackupDB* GetDatabase() const { return m_database; }
    void ApplyDeviceType(int deviceType) { m_deviceType = deviceType; }
    int GetDeviceType() const { return m_deviceType; }
    void OnOK() override {}

protected:
    void OnInitDialog() override {}

private:
    CBackupDB* m_database = nullptr;
    int m_deviceType = -1;
};
