#pragma once

#include <QtGlobal>

// The receive buffer of one link: received bytes, oldest first, cut into
// frames from the front. Used on the thread that owns the link's socket.
// Where a frame ends is the rule of the link that owns the buffer.
class CCommand_Buffer {
public:
    static constexpr int kCapacity = 2048;
    static constexpr quint8 kStx = 0x02;
    static constexpr quint8 kEtx = 0x03;
    static constexpr int None = -1;

    CCommand_Buffer() = default;

    const quint8* Data() const { return m_data; }
    // One past the last received byte; the number of bytes held.
    int End() const { return m_end; }
    bool IsEmpty() const { return m_end == 0; }
    int FreeSpace() const { return kCapacity - m_end; }
    // Where received bytes go: a socket reads at most FreeSpace() bytes here,
    // then Commit()s what it got.
    quint8* Tail() { return m_data + m_end; }
    void Commit(int count);
    // Copies as many bytes as fit; returns how many were taken.
    int Append(const void* bytes, int count);
    void Clear() { m_end = 0; }

    // Drops every byte before the first STX (all of them when there is none).
    void SkipToStx();
    // Drops the bytes before the position; a position past the end empties.
    void Consume(int position);
    // Position of the first ETX, or None.
    int FindEtx() const;
    // Copies the first `length` bytes (no more than are held); returns the count.
    int CopyOut(void* destination, int length) const;

private:
    quint8 m_data[kCapacity] = {};
    int m_end = 0;
};
