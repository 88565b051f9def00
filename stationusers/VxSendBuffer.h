#pragma once

#include <QtGlobal>

#include <array>

// A first-in first-out queue of raw controller bytes, at most 1024 long: an
// append that does not fit drops the oldest bytes. Not locked; its owner
// guards it.
class CVxSendBuffer {
public:
    static constexpr int kCapacity = 1024;

    // Returns how many of the oldest bytes were dropped to make room. Only
    // the last kCapacity bytes of a longer block are kept.
    int Append(const char* bytes, int count);
    // Copies min(count, in use) bytes from the front; returns that count.
    int Peek(char* out, int count) const;
    void Consume(int count);
    int GetSize() const { return m_used; }
    void Clear();

private:
    std::array<char, kCapacity> m_bytes{};
    int m_used = 0;
};
