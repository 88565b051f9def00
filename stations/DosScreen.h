#pragma once

#include "stations/ScreenCopy.h"

#include <QRect>
#include <QString>

#include <functional>
#include <mutex>
#include <vector>

// One character cell of the emulated station screen. A wide character keeps
// its high byte in its first cell and its low byte in the second.
struct CCellChar {
    enum Half { Whole = 0, FirstHalf = 1, SecondHalf = 2 };

    quint16 character = u' ';
    // High byte background index, low byte foreground index.
    quint16 attribute = 0;
    int half = Whole;

    bool operator==(const CCellChar&) const = default;
};

// The on-PC copy of a station's controller screen: the cells of the largest
// screen mode, numbered by the current mode's columns, as the link mirrors
// its drawing into them. Only the cells written so far are held: one never
// written reads as a new one, so 200 stations do not each start with the
// largest mode's cells.
//
// Threads: the drawing pass writes (status thread, or the user-interface
// thread when the link can send again) while the user-interface thread
// reads; every operation takes the copy's lock.
class CDosScreen : public CScreenCopy {
public:
    static constexpr int kGridColumns = 169;
    static constexpr int kGridRows = 52;
    static constexpr quint16 InitialAttribute = 0xD200;
    static constexpr quint16 kClearedAttribute = 0xD700;

    CDosScreen();

    // Controller screen mode 1-6; false for another value.
    bool SetMode(int mode) override;
    void SetSize(int columns, int rows);
    int GetColumns() const;
    int GetRows() const;

    int PutBytes(int column, int row, const QByteArray& bytes, quint16 attribute) override;
    void PutString(int column, int row, quint16 attribute, const QString& text) override;
    // Stores characters from a cell number on, running on into the next
    // rows; attribute -1 keeps the cells' attributes.
    void PutText(int cell, const QString& text, int attribute);
    int FillRect(int column, int row, int width, int height, int character, quint16 attribute) override;
    int DrawFrame(int column, int row, int width, int height, quint16 attribute) override;
    int PutChar(int column, int row, int character, quint16 attribute);
    // The row just below the last shown row counts: it is kept, not shown.
    bool IsInside(int column, int row) const;
    int GetChar(int column, int row) const;
    int GetAttr(int column, int row) const;
    CCellChar GetCell(int column, int row) const;
    // The run of cells on the row around (column, row) sharing its
    // attribute: its characters, the cell's offset in it and the attribute.
    // The run's length, or -1 outside the current size.
    int GetRunAt(int column, int row, int& offset, int& attribute, QString& characters) const;
    // Every allocated cell becomes a space in the attribute, which becomes
    // the default attribute.
    void ClearAll(quint16 attribute);
    int GetDefaultAttribute() const;

    // Cells to paint again; the window of the copy takes them.
    void Invalidate(int column, int row, int width, int height);
    void InvalidateAll();
    QRect GetDirtyCells() const;
    // The dirty cells, which are then clean again.
    QRect TakeDirtyCells();
    // Called, under the copy's lock and on the writing thread, when cells
    // become dirty while none were: the window asks for its repaint there.
    void SetRepaintHandler(std::function<void()> handler);
    // The cells of the current size in cell order, with that size, read at once.
    std::vector<CCellChar> Snapshot(int& columns, int& rows) const;
    // Shown flag of the maintenance screens.
    int SetActive(int active);
    int IsActive() const;
    int GetGridWidth() const { return kGridColumns; }
    int GetGridHeight() const { return kGridRows; }

private:
    int CellNumber(int column, int row) const { return column + row * m_columns; }
    bool InsideLocked(int column, int row) const;
    CCellChar* CellAt(int number);
    const CCellChar* CellAt(int number) const;
    // Holds the cells below the number (at most the whole grid).
    void HoldCells(int count);
    void PutTextLocked(int cell, const QString& text, int attribute);
    void FillLocked(int column, int row, int width, int height, int character, quint16 attribute);
    void InvalidateLocked(int column, int row, int width, int height);

    // The cells, their size, the dirty rectangle and the repaint hook.
    mutable std::mutex m_lock;
    int m_columns = 80;
    int m_rows = 25;
    int m_defaultAttribute = 0;
    int m_active = 1;
    QRect m_dirty;
    std::function<void()> m_repaint;
    std::vector<CCellChar> m_cells;
    // What a cell beyond m_cells holds: the first value, or the last ClearAll's.
    CCellChar m_fresh{u' ', InitialAttribute, CCellChar::Whole};
};
