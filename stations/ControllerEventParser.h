#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// One event cut out of the controller's byte stream.
struct ControllerEventFrame {
    quint8 code = 0;
    QByteArray frame;   // whole, STX to ETX
    QByteArray payload; // the bytes between the code and the ETX

    // Payload byte i, or -1 when the frame is shorter.
    int Byte(int i) const { return i >= 0 && i < payload.size() ? static_cast<quint8>(payload[i]) : -1; }
};

// Cuts the controller's events out of received bytes. Bytes that do not yet
// make a whole event wait for the next Feed, up to the receive buffer's
// 2048 bytes.
class CControllerEventParser {
public:
    static constexpr int Capacity = 2048;

    // Where the event at the start of data ends (one past its ETX).
    enum class Cut { NeedMore, Complete, Unknown };
    struct FrameEnd {
        Cut cut = Cut::NeedMore;
        int end = 0;
    };
    // By the event code in the third byte; data starts at an STX.
    static FrameEnd FindFrameEnd(const char* data, int size);

    // One receive: takes at most FreeSpace() bytes from bytes at offset,
    // returns how many it took.
    int Append(const QByteArray& bytes, int offset = 0);
    // The next whole event, in the order received; none while no whole frame
    // is buffered. Events 20 and 49 are consumed without being returned. A
    // full buffer without a frame is emptied, so reading goes on.
    std::optional<ControllerEventFrame> Next();

    // Append and Next until every byte is taken: the events completed by them.
    QList<ControllerEventFrame> Feed(const QByteArray& bytes);

    int FreeSpace() const { return Capacity - static_cast<int>(m_buffer.size()); }
    int Buffered() const { return static_cast<int>(m_buffer.size()); }
    void Clear() { m_buffer.clear(); }

private:
    std::optional<ControllerEventFrame> TakeFrame();
    void SkipToStx();

    QByteArray m_buffer;
};
