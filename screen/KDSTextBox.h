#pragma once

#include "screen/ColorTextSetting.h"
#include "screen/KDSControl.h"
#include "screen/KDSRect.h"

#include <QString>

#include <array>
#include <atomic>
#include <mutex>

class CKDSTable;

// One line (or one column) of text on the controller's grid, optionally
// followed by a picture; the cell of a table, or a line of a window.
//
// The box's lock guards its text, tag, runs and picture path: setters write
// under it and every draw path fits the text under it. The other fields are
// atomics, so a change made during a draw shows at the next pass at the latest.
class CKDSTextBox : public CKDSControl {
public:
    static constexpr int kRunCount = 4;
    using Runs = std::array<int, kRunCount>;

    enum Layout : quint16 { LayoutLeft = 0, LayoutRight = 1, LayoutVertical = 2 };
    static constexpr quint16 kLayoutBits = 0x0F;
    static constexpr quint16 kSeparatorFlag = 0x20; // a divider line inside a table panel
    static constexpr quint16 kMarkerFlag = 0x40;    // the order-continued marker on a table border
    enum PictureAlign { PictureLeft = 0, PictureCentre = 1, PictureRight = 2 };
    static constexpr int kEmptyMarkerFill = 128;

    CKDSTextBox() { Clear(); }

    void Clear();

    // Text and attribute together; the attribute as SetAttribute sets it.
    void SetText(const QString& text, int attribute);
    // No text, tag or picture, in the attribute; separator and marker
    // cleared unless keepModes. A box already so is left as it is, under one
    // lock: a layout blanks every cell after its last order each time.
    void Blank(int attribute, bool keepModes);
    // The owning table's flag for this box: BlankKnown sets it under the
    // box's lock, and every setter of what Blank looks at (text, tag,
    // attribute, runs, modes, picture) clears it before its change, so a
    // set flag means a Blank would change nothing.
    void WatchBlank(std::atomic<bool>* known) { m_knownBlank = known; }
    void BlankKnown(int attribute, bool keepModes);
    // The text alone; in colour-run mode each run whose part changed is marked.
    void ReplaceText(const QString& text);
    QString GetText() const;
    int GetTextLength() const;
    int GetTextWidth() const;

    void SetTag(const QString& tag);
    QString GetTag() const;

    // Leaves colour-run mode and resets the runs when the value changes.
    void SetAttribute(int attribute) override;
    // Enters colour-run mode; the box's own attribute becomes 0.
    void SetColorRuns(const Runs& starts, const Runs& attributes);
    bool IsColorRunMode() const { return m_colorRuns; }
    CColorTextSetting GetRun(int index) const;

    void SetLeftAligned() { SetLayout(LayoutLeft); }
    void SetRightAligned() { SetLayout(LayoutRight); }
    void SetVertical() { SetLayout(LayoutVertical); }
    void SetSeparator(bool on);
    void SetMarker();
    // Clears separator and marker without a redraw.
    void ClearSpecialModes()
    {
        ForgetBlank();
        m_flags &= kLayoutBits;
    }
    bool IsLeftAligned() const { return Layout() == LayoutLeft; }
    bool IsRightAligned() const { return Layout() == LayoutRight; }
    bool IsVertical() const { return Layout() == LayoutVertical; }
    bool IsSeparator() const { return m_flags & kSeparatorFlag; }
    bool IsMarker() const { return m_flags & kMarkerFlag; }

    void SetPrefixAttribute(int attribute) { Change(m_prefixAttribute, attribute); }
    void SetPrefixLength(int length) { m_prefixLength = length; }

    void SetPicturePath(const QString& path);
    void SetPictureAlign(int align)
    {
        ForgetBlank();
        Change(m_pictureAlign, align);
    }
    QString GetPicturePath() const;
    int GetPictureAlign() const { return m_pictureAlign; }
    void ClearPicture();

    // The hit rectangle of a line box, right and bottom excluded.
    KDSRect GetRect() const;

    void Lock() const { m_lock.lock(); }
    void Unlock() const { m_lock.unlock(); }

    // Draws when dirty: text by the box's mode, then the picture. The table
    // is the one the box belongs to, or none.
    int Draw(CVX7Socket* link, char fill, const CKDSTable* table);
    void DrawPicture(CVX7Socket* link);
    // Where a picture of that pixel width goes in the box's row; false
    // when an output is missing. The heights are not used.
    bool GetPicturePos(int pictureWidth, int pictureHeight, int cellWidth, int cellHeight, int* column, int* row) const;

    // The text as it is drawn: padded or cut to the box's width by its layout.
    QString FitText() const;
    // The part of the text that a run covers; empty for no run.
    QString GetRunText(int run, const QString& text) const;

    // The junctions above and below a vertical marker without text.
    bool DrawMarkerEnds(CVX7Socket* link, const CKDSTable* table);
    // Border-character index of one end, for tables without an extra line.
    static int GetMarkerEndChar(bool top, bool edge, bool neighbourOpen, bool blank);

private:
    void ForgetBlank()
    {
        if (m_knownBlank)
            m_knownBlank->store(false, std::memory_order_release);
    }
    quint16 Layout() const { return m_flags & kLayoutBits; }
    void SetLayout(quint16 layout);
    void ResetColorRuns();
    int OwnOrTableAttribute(int tableAttribute, const CKDSTable* table) const;

    int DrawLine(CVX7Socket* link, const CKDSTable* table);
    bool DrawColorRuns(CVX7Socket* link);
    int DrawVertical(CVX7Socket* link, const CKDSTable* table);
    int DrawSeparator(CVX7Socket* link, char fill, const CKDSTable* table);
    int DrawMarker(CVX7Socket* link, char fill, const CKDSTable* table);
    // One character per row, the first prefixLength in the prefix attribute.
    bool DrawDown(CVX7Socket* link, const QString& text, int attribute, int prefixLength);

    // The text, tag, runs and picture path; re-entrant: SetText stores the
    // attribute through the virtual setter.
    mutable std::recursive_mutex m_lock;
    QString m_text;
    QString m_tag;
    QString m_picturePath;
    std::array<CColorTextSetting, kRunCount> m_runs;
    std::atomic<int> m_pictureAlign{PictureRight};
    std::atomic<quint16> m_flags{0};
    std::atomic<bool> m_colorRuns{false};
    std::atomic<int> m_prefixAttribute{0};
    std::atomic<int> m_prefixLength{0};
    std::atomic<bool>* m_knownBlank = nullptr;
};

// Cell text through the link; an empty text needs no command.
bool DrawCellString(CVX7Socket* link, int column, int row, const QString& text, int attribute);
