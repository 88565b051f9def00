#pragma once

#include <QtGlobal>

#include <atomic>

class CVX7Socket;

// A control placed on the controller's character grid. Its dirty flag is
// the whole redraw model: a change that is seen sets it, a successful draw
// clears it. Fields are atomics because setters run on the user-interface
// and intake threads while the status thread draws.
class CKDSControl {
public:
    CKDSControl() { Init(); }
    virtual ~CKDSControl() = default;
    CKDSControl(const CKDSControl&) = delete;
    CKDSControl& operator=(const CKDSControl&) = delete;

    int GetX() const { return m_column; }
    int GetY() const { return m_row; }
    int GetWidth() const { return m_width; }
    int GetAttribute() const { return m_attribute; }
    quint8 IsDirty() const { return m_dirty; }

    void SetX(int column) { Change(m_column, column); }
    void SetY(int row) { Change(m_row, row); }
    void SetWidth(int width) { Change(m_width, width); }
    virtual void SetAttribute(int attribute) { Change(m_attribute, attribute); }
    void SetDirty(quint8 dirty) { m_dirty = dirty; }

    void Init();

protected:
    // Stores the value; marks dirty only when it differs. True on a change.
    bool Change(std::atomic<int>& field, int value);

    std::atomic<int> m_column{-1};
    std::atomic<int> m_row{-1};
    std::atomic<int> m_width{0};
    // Background palette index in the high byte, foreground in the low.
    std::atomic<int> m_attribute{0};
    std::atomic<quint8> m_dirty{1};
};

// A rectangle of blanks in one attribute: window frames, pop-up backgrounds.
class CKDSBox : public CKDSControl {
public:
    void SetHeight(int height) { Change(m_height, height); }
    int GetHeight() const { return m_height; }

    // 1 when drawn; 0 when clean or the link failed (it stays dirty).
    int Draw(CVX7Socket* link);

private:
    std::atomic<int> m_height{0};
};
