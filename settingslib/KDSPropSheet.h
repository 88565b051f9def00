#pragma once

#include "orderdb/BackupDB.h"

#include <QDialog>
#include <array>

class CPPBumping;
class CPParkedPage;
class CPPFilterBar;
class CPPSummary;
class CPPTicketPrtr;
class CSheetPage;
class CVXPPIp;
class CVXPPKey;
class CVXPPOrder;
class CVXPPScreen;
class CVXSetting;
class QStackedWidget;
class QTreeWidget;

// The station settings sheet: a tree of nine pages that edit one station's
// settings (or the "Default" settings), six of them with a tab per user.
// Every page is opened when the sheet shows, so OK has each write its
// values into the setting object; the caller saves it. Cancel writes
// nothing.
class CKDSPropSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPageCount = 9;
    static constexpr int kDefaultTreeWidth = 170;

    CKDSPropSheet(const QString& title, QWidget* parent = nullptr, int firstPage = 0);
    ~CKDSPropSheet() override;

    void SetSetting(CVXSetting* setting) { m_setting = setting; }
    CVXSetting* GetSetting() const { return m_setting; }
    // The number of user tabs (1 or 2) the pages show. With show the sheet
    // runs and the result is 1 for OK, 2 for Cancel; without, 0.
    int SetUserCount(int count, bool show);
    int GetUserCount() const { return m_userCount; }
    void SetPagesUserCount(int count);
    void SetTreeWidth(int width) { m_treeWidth = width; }
    int GetTreeWidth() const { return m_treeWidth; }
    int GetFirstPage() const { return m_firstPage; }

    // The pages in tree order (0..8).
    CSheetPage* GetPage(int index) const { return m_pages.at(index); }
    QTreeWidget* GetTree() const { return m_tree; }
    CVXPPIp* GetIpPage() const { return m_ip; }
    CPPFilterBar* GetFilterPage() const { return m_filter; }
    CPPTicketPrtr* GetTicketPage() const { return m_ticket; }
    CVXPPScreen* GetScreenPage() const { return m_screen; }
    CVXPPOrder* GetOrderPage() const { return m_order; }
    CPPBumping* GetBumpingPage() const { return m_bumping; }
    CPPSummary* GetSummaryPage() const { return m_summary; }
    CVXPPKey* GetKeyPage() const { return m_key; }
    CPParkedPage* GetParkedPage() const { return m_parked; }

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildTree();
    void FitTreeWidth();
    void AddTreeEntry(int index);
    void InitSheet();
    void ShowPage(int index);
    void OnDeviceTypeChanged(int deviceType);
    void OnScreenModeChanged(int userMode);
    void OnFilterEdited();

    CBackupDB m_database;
    CVXSetting* m_setting = nullptr;
    int m_userCount = -1;
    int m_treeWidth = kDefaultTreeWidth;
    int m_firstPage = 0;
    bool m_treeBuilt = false;
    bool m_initialised = false;

    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_stack = nullptr;
    CVXPPIp* m_ip = nullptr;
    CPPFilterBar* m_filter = nullptr;
    CPPTicketPrtr* m_ticket = nullptr;
    CVXPPScreen* m_screen = nullptr;
    CVXPPOrder* m_order = nullptr;
    CPPBumping* m_bumping = nullptr;
    CPPSummary* m_summary = nullptr;
    CVXPPKey* m_key = nullptr;
    CPParkedPage* m_parked = nullptr;
    std::array<CSheetPage*, kPageCount> m_pages{};
};
