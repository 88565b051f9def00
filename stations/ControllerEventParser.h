#pragma once

#include "common/LogThrottle.h"
#include "platform/CommandBuffer.h"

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

// Cuts the controller's events out of received bytes, held in the link's
// receive buffer. Bytes that do not yet make a whole event wait for the next
// receive, up to the buffer's 2048 bytes. Bytes dropped on the way are
// logged, one line a second at most for each way of losing the thread.
class CControllerEventParser {
public:
    static constexpr int kCapacity = CCommand_Buffer::kCapacity;

    // One receive: takes at most FreeSpace() bytes from bytes at offset,
    // returns how many it took.
    int Append(const QByteArray& bytes, int offset = 0);
    // The next whole event, in the order received; none while no whole frame
    // is buffered. Events 20 and 49 are consumed without being returned. A
    // full buffer without a frame is emptied, so reading goes on.
    std::optional<ControllerEventFrame> Next();

    // Append and Next until every byte is taken: the events completed by them.
    QList<ControllerEventFrame> Feed(const QByteArray& bytes);

    // A socket may receive straight into the buffer (Tail, FreeSpace, Commit).
    CCommand_Buffer& Buffer() { return m_buffer; }
    int FreeSpace() const { return m_buffer.FreeSpace(); }
    int Buffered() const { return m_buffer.End(); }
    void Clear() { m_buffer.Clear(); }
    // Begins each log line, naming the link ("Station 3: "); empty for none.
    void SetLogSource(const QString& source) { m_source = source; }

private:
    std::optional<ControllerEventFrame> TakeFrame();
    void LogResync(const QString& message, const QString& line);

    CCommand_Buffer m_buffer;
    QString m_source;
    // The link's resynchronisations, one line a second at most per cause.
    CLogThrottle m_log;
};
