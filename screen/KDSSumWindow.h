#pragma once

#include "common/SettingUserIndex.h"
#include "orders/SumItem.h"
#include "screen/KDSRect.h"
#include "screen/KDSTable.h"
#include "screen/KDSTextBox.h"

#include <QStringList>

#include <mutex>
#include <vector>

class CBackupDB;
class CVXSetting;
class CVX7Socket;

// How many of each item are still to make over a set of orders: one line
// per item name with its summed quantity, optionally its condiment lines,
// in a one-row table. One instance is the summary pop-up (full screen or
// centred), another the side summary in the order window's reserved panels.
//
// Loaded, paged and set up on the user-interface thread, drawn (with a
// refill of its page) on the status thread: the entries, the page state and
// the table's layout sit behind the window's lock, which the draw holds.
class CKDSSumWindow {
public:
    enum WindowMode { FullScreen = 0, PopUp = 1 };
    // Touch answers, as key commands.
    static constexpr int kHitClose = 100, kHitPageDown = 101, kHitPageUp = 102;
    static constexpr int kTitleWidth = 7, kCountWidth = 3;

    CKDSSumWindow();

    void SetDatabase(CBackupDB* database);
    void SetSideMode(bool side);
    void SetShown(bool shown);
    int GetSummaryMethod() const;
    void LoadSettings(const CVXSetting& settings, SettingUserIndex user);
    void SetRect(int left, int top, int right, int bottom);
    // With shown false nothing is queried and the window idles.
    void LoadItems(int station, int user, const QStringList& orderIDs, bool shown);
    void Refresh();
    void Fill(int start);
    void PageDown();
    void PageUp();
    void Draw(CVX7Socket* link);
    int HitTest(int column, int row) const;

    int GetFirst() const;
    int GetLast() const;
    std::vector<CSumItem> GetEntries() const;
    const CKDSTable& GetTable() const { return m_table; }
    const CKDSTextBox& GetTitleBox() const { return m_title; }
    const CKDSTextBox& GetAboveBox() const { return m_above; }
    const CKDSTextBox& GetBelowBox() const { return m_below; }

    // Line texts, public for their tables of cases.
    QString FormatHeader(int width) const;
    QString FormatEntry(const CSumItem& entry, int width) const;
    QString FormatCondiment(const QString& condiment, int width) const;

private:
    void LayoutLocked();
    void FillLocked(int start);
    void SortLocked();
    // Header line into the cell when one is due; false when the table is full.
    bool PlaceHeader(int& cell, bool& headerDue, int cells);

    // Every field below: entries, page state and the table's layout.
    mutable std::mutex m_lock;
    int m_windowMode = FullScreen;
    int m_method = 0;
    int m_contents = 0;
    KDSRect m_rect;
    std::vector<CSumItem> m_entries;
    QStringList m_orderIDs;
    CKDSTable m_table;
    CBackupDB* m_database = nullptr;
    CKDSTextBox m_above;
    CKDSTextBox m_below;
    CKDSTextBox m_title;
    int m_attribute = 0;
    bool m_shown = false;
    int m_first = 0;
    int m_last = 0;
    bool m_side = false;
    int m_sortBy = 0;
    int m_sortOrder = 0;
    bool m_translate = false;
};
