#include "RecordingCellLink.h"

#include "platform/CodePage.h"
#include "stations/ControllerFrame.h"

#include <QTest>

namespace {

constexpr int ConnectWaitMs = 5000;

int byteAt(const QByteArray& bytes, int i)
{
    return i < bytes.size() ? static_cast<quint8>(bytes[i]) : 0;
}

} // namespace

RecordingCellLink::RecordingCellLink(CScreenCopy* mirror, LinkOutputMode mode)
{
    SetDosScreen(mirror);
    SetOutputMode(mode);
    QObject::connect(&m_sim, &CVxSimulator::HostConnected, [this] { ++m_hostConnections; });
    m_ready = m_sim.Listen(0) && ConnectToSimulator();
}

RecordingCellLink::~RecordingCellLink() = default;

bool RecordingCellLink::ConnectToSimulator()
{
    const int before = m_hostConnections;
    Connect(QStringLiteral("127.0.0.1"), m_sim.Port());
    return QTest::qWaitFor([&] { return IsConnected() && m_hostConnections > before && m_sim.HasHost(); },
                           ConnectWaitMs);
}

bool RecordingCellLink::Reconnect()
{
    CloseLink();
    {
        std::lock_guard lock(m_lock);
        m_refusals = 0;
        // A frame cut short by the old connection never completes.
        m_cutter.Clear();
    }
    m_ready = ConnectToSimulator();
    return m_ready;
}

void RecordingCellLink::RefuseWrites(int n)
{
    std::lock_guard lock(m_lock);
    m_refusals = n;
}

int RecordingCellLink::Attempts() const
{
    std::lock_guard lock(m_lock);
    return m_attempts;
}

QList<HostFrame> RecordingCellLink::Frames() const
{
    std::lock_guard lock(m_lock);
    return m_frames;
}

QList<HostFrame> RecordingCellLink::FramesOf(ControllerCommand code) const
{
    QList<HostFrame> found;
    for (const HostFrame& frame : Frames()) {
        if (frame.code == static_cast<quint8>(code))
            found.append(frame);
    }
    return found;
}

void RecordingCellLink::ClearFrames()
{
    std::lock_guard lock(m_lock);
    m_frames.clear();
}

CSimScreen RecordingCellLink::Screen() const
{
    std::lock_guard lock(m_lock);
    return m_screen;
}

int RecordingCellLink::Send(const void* data, int length, int flags)
{
    {
        std::lock_guard lock(m_lock);
        ++m_attempts;
        if (m_refusals > 0) {
            --m_refusals;
            return SocketError;
        }
    }
    const int sent = CVX7Socket::Send(data, length, flags);
    if (sent > 0)
        Record(QByteArray(static_cast<const char*>(data), sent));
    return sent;
}

void RecordingCellLink::Record(const QByteArray& bytes)
{
    std::lock_guard lock(m_lock);
    for (const HostFrame& frame : m_cutter.Feed(bytes)) {
        m_frames.append(frame);
        Apply(frame);
    }
}

QString RecordingCellLink::DecodeText(const QByteArray& bytes) const
{
    return CodePage::decode(bytes, CodePageOfType(m_textCodePage));
}

// The screen-changing commands, as a controller applies them.
void RecordingCellLink::Apply(const HostFrame& frame)
{
    const QByteArray& p = frame.payload;
    switch (static_cast<ControllerCommand>(frame.code)) {
    case ControllerCommand::ScreenMode:
        m_screen.SetMode(byteAt(p, 0));
        break;
    case ControllerCommand::CodePage:
        m_unicode = false;
        m_textCodePage = byteAt(p, 0) <= CodePage857 ? byteAt(p, 0) : CodePage437;
        break;
    case ControllerCommand::Unicode:
        m_unicode = true;
        break;
    case ControllerCommand::FillRect: {
        const int fill = byteAt(p, 4);
        const char32_t ch = fill == 0 ? 0 : CodePage::decodeByte(quint8(fill), CodePageOfType(m_textCodePage));
        m_screen.Fill(byteAt(p, 0), byteAt(p, 1), byteAt(p, 2), byteAt(p, 3), ch, quint8(byteAt(p, 5)));
        break;
    }
    case ControllerCommand::Text:
    case ControllerCommand::TextUtf8: {
        const QByteArray bytes = p.mid(5, byteAt(p, 4));
        const bool utf8 = frame.code == static_cast<quint8>(ControllerCommand::TextUtf8);
        m_screen.PutText(byteAt(p, 0), byteAt(p, 1), utf8 ? QString::fromUtf8(bytes) : DecodeText(bytes),
                         quint8(byteAt(p, 2)), quint8(byteAt(p, 3)));
        break;
    }
    case ControllerCommand::StatusLine: {
        const QByteArray bytes = p.mid(4, byteAt(p, 3));
        m_screen.PutText(byteAt(p, 0), CSimScreen::StatusRow, m_unicode ? QString::fromLatin1(bytes) : DecodeText(bytes),
                         quint8(byteAt(p, 1)), quint8(byteAt(p, 2)));
        break;
    }
    case ControllerCommand::Picture:
        m_screen.AddPicture(byteAt(p, 0), byteAt(p, 1), p.mid(2));
        break;
    case ControllerCommand::Box:
        m_screen.DrawBox(byteAt(p, 0), byteAt(p, 1), byteAt(p, 2), byteAt(p, 3), quint8(byteAt(p, 6)),
                         quint8(byteAt(p, 7)));
        break;
    default:
        break;
    }
}
