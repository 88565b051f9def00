#pragma once

#include <QByteArray>
#include <QList>

// One host command as the controller receives it.
struct HostFrame {
    quint8 code = 0;
    QByteArray payload; // between the code and the ETX
};

// Cuts the host's command frames out of the received byte stream. Each
// command's length follows from its code and its own count bytes; a picture
// (command 51) from the size in its bitmap header, as its bytes may hold ETX.
class CHostFrameCutter {
public:
    // Longest picture accepted, and the most bytes held waiting for one.
    static constexpr int kMaxPicture = 4 * 1024 * 1024;

    QList<HostFrame> Feed(const QByteArray& bytes);
    void Clear() { m_buffer.clear(); }
    int Buffered() const { return static_cast<int>(m_buffer.size()); }

    // Payload length of the command at the start of buffer (which starts
    // at an STX): >= 0 when known, kNeedMore, or Invalid.
    static constexpr int kNeedMore = -1;
    static constexpr int Invalid = -2;
    static int PayloadLength(const QByteArray& buffer);

private:
    void Resync();

    QByteArray m_buffer;
};
