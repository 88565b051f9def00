#pragma once

#include "common/SettingUserIndex.h"
#include "screen/KDSRect.h"
#include "screen/KDSTextBox.h"

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CVXSetting;
class CVX7Socket;

// A rectangle of the station screen laid out as panels, rows by columns,
// between box-drawing lines; each panel holds one text box per line and an
// order-continued marker on its border. Order panels, the summary, help,
// parked-orders and sort windows are built on it.
//
// No lock of its own: layout and settings change under the owning window's
// lock (the order window's panels' lock, a table window's locked state);
// cell texts are guarded by the cells' own locks.
class CKDSTable {
public:
    static constexpr int kMaxPanels = 32; // 4 rows by 8 columns
    static constexpr int kNoNumber = -1;
    static constexpr int kContinuedNumber = -2;
    enum BorderType { BorderSingle = 0, BorderDouble = 1, BorderCustom = 2 };
    // Border-character indexes.
    enum BorderChar {
        Vertical = 0, Horizontal, TopLeft, TopRight, BottomLeft, BottomRight, Cross,
        BottomTee, LeftTee, RightTee, TopTee, BorderCharCount
    };
    using BorderChars = std::array<char, BorderCharCount>;
    enum Flags { ShowLinesFlag = 0x01, ShowNumbersFlag = 0x02 };

    CKDSTable();
    ~CKDSTable();
    CKDSTable(const CKDSTable&) = delete;
    CKDSTable& operator=(const CKDSTable&) = delete;

    // Layout: every change rebuilds the cells.
    void SetRect(const KDSRect& rect);
    KDSRect GetRect() const { return m_rect; }
    // The caller marks the grid dirty.
    void SetLayout(int rows, int columns);
    void LoadSettings(const CVXSetting& settings, SettingUserIndex user);

    void SetShowNumbers(bool on);
    void SetNumberAttr(int attribute);
    void SetShowLines(bool on);
    void SetLineAttr(int attribute) { m_lineAttr = attribute; }
    void SetDefaultPanelAttr(int attribute) { m_defaultPanelAttr = attribute; }
    void SetBorderType(int type);
    // Only a custom border takes a character.
    bool SetCustomChar(char character);
    void SetDefaultScreenAttr(int attribute) { m_defaultScreenAttr = attribute; }
    void SetSecondRowDown(bool on) { m_secondRowDown = on; }
    void SetNumbersAtBottom(bool on) { m_numbersAtBottom = on; }
    void SetShowFooter(bool on) { m_showFooter = on; }
    void SetFooterAttr(int attribute) { m_footerAttr = attribute; }
    void SetSummaryPanelCount(int count) { m_summaryPanels = count; }

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    int GetNumberAttr() const { return m_numberAttr; }
    int GetBorderType() const { return m_borderType; }
    // The line attribute when lines are shown, else the screen's: hidden
    // lines are blanks in the screen colour.
    int GetLineAttr() const { return IsShowLines() ? m_lineAttr : m_defaultScreenAttr; }
    int GetDefaultPanelAttr() const { return m_defaultPanelAttr; }
    bool IsShowLines() const { return m_flags & ShowLinesFlag; }
    bool IsShowNumbers() const { return m_flags & ShowNumbersFlag; }
    bool GetShowFooter() const { return m_showFooter; }
    int GetFooterAttr() const { return m_footerAttr; }
    int GetMarkerLayout() const { return m_markerLayout; }

    void SetDirty(quint8 dirty) { m_gridDirty = dirty; }
    bool IsGridDirty() const { return m_gridDirty; }
    void SetNumbersDirty(quint8 dirty) { m_numbersDirty = dirty; }
    bool IsNumbersDirty() const { return m_numbersDirty; }
    void SetPanelNumber(int panel, int value);
    int GetPanelNumber(int panel) const;
    void ResetPanelNumbers();
    // Where each panel's order-continued marker sits (0-3).
    void SetMarkerLayout(int layout);
    void InvalidateCells();

    // Geometry.
    bool HasExtraLine() const { return m_rows > 1 && m_secondRowDown; }
    int GetColumnWidth(int column) const;
    int GetRowHeight(int row) const;
    bool GetCellOrigin(int row, int column, int& x, int& y) const;
    bool GetCellPos(int row, int column, int line, int& x, int& y) const;
    KDSRect GetPanelRect(int row, int column) const;
    int GetFirstCellIndex(int row, int column) const;
    bool IsPanelStart(int index) const;
    int GetRowOfCell(int index) const;
    int GetSummaryPanelCount() const;
    bool IsSummaryPanel(int row, int column) const;
    int GetSummaryCellCount() const;
    int GetCellCount(bool visibleOnly = true) const;
    KDSRect GetSummaryRect() const;
    BorderChars GetBorderChars() const { return GetBorderChars(IsShowLines(), m_borderType, m_customChar); }
    static BorderChars GetBorderChars(bool showLines, int type, char custom);

    // Cells; invalid indexes are ignored.
    CKDSTextBox* GetCell(int index) const;
    bool SetCellText(int index, const QString& text, int attribute);
    bool ReplaceCellText(int index, const QString& text);
    bool SetCellAttribute(int index, int attribute);
    bool SetCellColorRuns(int index, const CKDSTextBox::Runs& starts, const CKDSTextBox::Runs& attributes);
    bool IsCellMarker(int index) const;
    int GetCellWidth(int index) const;
    bool SetCellTag(int index, const QString& tag);
    QString GetCellTag(int index) const;
    int FindCellByTag(const QString& tag) const;
    void ClearCellModes(int index);
    // As CKDSTextBox::Blank; only visible cells.
    void BlankCell(int index, int attribute, bool keepModes);
    // Blanks every visible cell from the given one: a marker in the line
    // colour keeping its modes, any other cell in the panel colour. A cell
    // this left blank and nothing changed since is not visited again.
    void BlankCellsFrom(int index);
    // Blanking visits every cell, known blank or not: the plain path that
    // the order path's comparison runs beside. Process-wide.
    static void SetBlankEveryCell(bool on);
    // Marks a separator line; ClearSeparators unmarks the visible ones.
    void SetCellSeparator(int index);
    void ClearSeparators();
    void SetMarkerAttribute(int attribute);
    void ClearCellPicture(int index);
    // The nearest visible cell in the same column after (direction -1) or
    // before (direction 1) the given one.
    const CKDSTextBox* FindMarkerInColumn(const CKDSTextBox* cell, int direction) const;

    // Grid when its layout changed, numbers when they changed, dirty cells.
    int Draw(CVX7Socket* link);

    // Touches.
    bool HitTestPanel(int column, int row, int* panelRow, int* panelColumn) const;
    CKDSTextBox* CellAtPoint(int column, int row, int* index) const;
    // The element ID under the point; a condiment answers its item's.
    QString ElementAtPoint(int column, int row) const;
    int FindItemCell(int index) const;

private:
    void Rebuild();
    void DeleteCells()
    {
        m_cells.clear();
        m_separatorCells.clear();
        m_knownBlank.reset();
        m_blankColours.reset();
    }
    bool IsVisibleIndex(int index) const { return index >= 0 && index < GetCellCount(true); }
    bool IsIndex(int index) const { return index >= 0 && index < int(m_cells.size()); }

    bool DrawGrid(CVX7Socket* link);
    bool DrawFrame(CVX7Socket* link, const BorderChars& chars);
    bool DrawInnerLines(CVX7Socket* link, const BorderChars& chars);
    bool DrawPanelNumbers(CVX7Socket* link);
    std::vector<int> VerticalSeparators() const;
    std::vector<int> HorizontalSeparators() const;

    KDSRect m_rect;
    // One flag per cell, set while the cell is as BlankCellsFrom left it in
    // m_blankColours (line, panel); the cells clear their own. Declared
    // before the cells, which point into it.
    std::unique_ptr<std::atomic<bool>[]> m_knownBlank;
    std::optional<std::pair<int, int>> m_blankColours;
    std::vector<std::unique_ptr<CKDSTextBox>> m_cells;
    // The cells SetCellSeparator marked, so that a layout need not look at
    // every cell; reached as the cells are, under the panels' lock.
    std::vector<int> m_separatorCells;
    // Numbered by the layout on the user-interface thread while the status
    // thread draws them.
    std::array<std::atomic<int>, kMaxPanels> m_panelNumbers;
    std::atomic<quint8> m_numbersDirty{1};
    int m_numberAttr = 0;
    int m_rows = 0;
    int m_columns = 0;
    char m_customChar = ' ';
    int m_borderType = BorderSingle;
    int m_lineAttr = 0;
    int m_defaultPanelAttr = 0;
    int m_flags = 0;
    std::atomic<quint8> m_gridDirty{1};
    int m_markerLayout = 0;
    int m_defaultScreenAttr = 0;
    bool m_secondRowDown = false;
    bool m_numbersAtBottom = false;
    bool m_showFooter = false;
    int m_footerAttr = 0;
    int m_summaryPanels = 0;
};
