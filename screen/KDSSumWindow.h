#pragma once

#include "common/SettingUserIndex.h"
#include "orders/SumItem.h"
#include "platform/Synchronized.h"
#include "screen/KDSRect.h"
#include "screen/KDSTable.h"
#include "screen/KDSTextBox.h"
#include "screen/PopupWindowParts.h"

#include <QStringList>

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
// the table with its boxes sit in one locked value, and a fill or a draw runs
// whole inside its lock.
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
    PopupView GetView() const;

private:
    // Everything the window fills and draws.
    struct State {
        int windowMode = FullScreen;
        int method = 0;
        int contents = 0;
        KDSRect rect;
        std::vector<CSumItem> entries;
        QStringList orderIDs;
        CKDSTable table;
        CBackupDB* database = nullptr;
        CKDSTextBox above;
        CKDSTextBox below;
        CKDSTextBox title;
        int attribute = 0;
        bool shown = false;
        int first = 0;
        int last = 0;
        bool side = false;
        int sortBy = 0;
        int sortOrder = 0;
        bool translate = false;
    };

    static void LayoutLocked(State& s);
    static void FillLocked(State& s, int start);
    static void SortLocked(State& s);
    // Header line into the cell when one is due; false when the table is full.
    static bool PlaceHeader(State& s, int& cell, bool& headerDue, int cells);
    static QString FormatHeader(int width);
    static QString FormatEntry(const CSumItem& entry, int width, bool side);
    static QString FormatCondiment(const QString& condiment, int width, bool side);

    // Every field of the window.
    Synchronized<State> m_state;
};
