/*
 * Routes each decoded controller event to whoever owns the link: the station device, or the
 * console dialog when m_ownerKind is OwnerConsole. DispatchEvent runs HandleEvent under a guard,
 * and HandleEvent switches on the event code and reads the payload byte by byte. Key bytes pass
 * through DecodeKeyByte and DispatchKey, touches are checked by IsOnGrid, and cell sizes are
 * stored in the socket itself. An unusable touch, data or cell-size payload is logged and dropped;
 * codes without a case are ignored silently.
 */
#include "stations/VX7Socket.h"

#include "common/LogThrottle.h"
#include "platform/GuardedCall.h"
#include "stations/ControllerFrame.h"
#include "stations/SocketDevice.h"
#include "stations/SocketDlg.h"

namespace {

// why begins with the fixed text that names the fault, the message counted.
void logDropped(CLogThrottle& log, const QString& source, const ControllerEventFrame& event, const QString& fault,
                const QString& why)
{
    // The throttle key holds only the code and the fixed fault, so touches at 90,5 and 91,5 count
    // as one message although their full texts differ.
    log.Write(QStringLiteral("event %1: %2").arg(event.code).arg(fault),
              source + QStringLiteral("Controller link: event %1 dropped, %2").arg(event.code).arg(why));
}

} // namespace

void CVX7Socket::DispatchEvent(const ControllerEventFrame& event)
{
    // One faulty handler must not lose the events behind it.
    GuardedCall(LogSource() + QStringLiteral("Controller link: event %1").arg(event.code), [&] { HandleEvent(event); });
}

void CVX7Socket::HandleEvent(const ControllerEventFrame& event)
{
    // At most one of device and dlg is set, and both may be null; then the event ends without a
    // receiver.
    const bool console = m_ownerKind == OwnerConsole;
    CSocketDevice* device = console ? nullptr : m_device;
    CSocketDlg* dlg = console ? m_console : nullptr;
    switch (static_cast<ControllerEvent>(event.code)) {
    case ControllerEvent::Key: {
        int make = 1;
        const int code = DecodeKeyByte(event.Byte(0), make);
        // Zero means the byte gave no key to pass on, so nothing is dispatched for it.
        if (code != 0)
            DispatchKey(code, make);
        break;
    }
    case ControllerEvent::Event18:
        if (device)
            device->OnEvent18();
        else if (dlg)
            dlg->OnLinkEvent18(event.Byte(0));
        break;
    case ControllerEvent::PrinterReady0:
    case ControllerEvent::PrinterReady1: {
        const int port = event.code == static_cast<quint8>(ControllerEvent::PrinterReady0) ? 0 : 1;
        if (device)
            device->OnPrinterReady(port);
        else if (dlg)
            dlg->OnLinkPrinterReady(port);
        break;
    }
    case ControllerEvent::ControllerStatus:
        if (device)
            device->OnControllerStatus(event.Byte(0));
        break;
    case ControllerEvent::Touch:
        // The grid is checked before the owner, so a bad touch is logged on a console link too,
        // while a good one there goes nowhere.
        if (!IsOnGrid(event.Byte(0), event.Byte(1))) {
            logDropped(m_eventLog, LogSource(), event, QStringLiteral("off the screen"),
                       QStringLiteral("cell %1,%2 is off the screen").arg(event.Byte(0)).arg(event.Byte(1)));
        } else if (device) {
            device->OnTouch(event.Byte(0), event.Byte(1));
        }
        break;
    case ControllerEvent::Event45:
        if (device)
            device->OnEvent45(event.Byte(0), event.Byte(1));
        break;
    case ControllerEvent::Data:
        // An event 51 cut at its unit or code byte carries nothing.
        if (event.payload.isEmpty()) {
            logDropped(m_eventLog, LogSource(), event, QStringLiteral("no data"), QStringLiteral("no data"));
        } else if (device) {
            device->OnData(event.payload);
        } else if (dlg) {
            // The console gets the first byte as a number and the rest as data: five payload bytes
            // give four of data, a single byte gives none.
            const QByteArray data = event.payload.mid(1);
            dlg->OnLinkData(event.Byte(0), data, int(data.size()));
        }
        break;
    case ControllerEvent::PrinterStatus:
        if (device)
            device->OnPrinterStatus(event.Byte(0), event.Byte(1));
        break;
    case ControllerEvent::ControllerReset:
        if (device)
            device->OnControllerReset(event.Byte(0));
        else if (dlg)
            dlg->OnLinkControllerReset(event.Byte(0));
        break;
    case ControllerEvent::CellSize:
        // Height, then width; a zero size would break fitting pictures.
        if (event.Byte(2) <= 0 || event.Byte(3) <= 0) {
            // Checked before anything is stored, so a bad event leaves the last size in force. The
            // text puts width first: height 16 and width 0 read "cell size 0 x 16".
            logDropped(m_eventLog, LogSource(), event, QStringLiteral("cell size"),
                       QStringLiteral("cell size %1 x %2").arg(event.Byte(3)).arg(event.Byte(2)));
            break;
        }
        m_cellHeight = event.Byte(2);
        m_cellWidth = event.Byte(3);
        // Tests m_device itself, so the refresh does not depend on the owner kind; both sizes are
        // stored by then.
        if (m_device)
            m_device->Refresh();
        break;
    case ControllerEvent::PictureClosed:
        if (m_device)
            m_device->OnPictureClosed();
        break;
    default:
        break;
    }
}

int CVX7Socket::DecodeKeyByte(int byte, int& make)
{
    // Tested before the cast, which would turn -1 into 255 and feed the key decoder a byte that
    // never came.
    if (byte < 0)
        return 0;
    return m_keys.ProcessByte(static_cast<quint8>(byte), make);
}

// The console sees a release in the code itself, 0x41 becoming 0x141, while the device gets only
// the low byte and must read make to tell press from release.
void CVX7Socket::DispatchKey(int code, int make)
{
    if (m_ownerKind == OwnerConsole) {
        if (m_console)
            m_console->OnLinkKey(make ? code : code + 0x100, make, m_keys);
    } else if (m_device) {
        m_device->OnKey(code & 0xFF, make, m_keys);
    }
}

bool CVX7Socket::IsOnGrid(int column, int row) const
{
    int columns = 0;
    int rows = 0;
    // Without a known size for the mode, every cell counts as off the screen.
    if (!ControllerFrame::ModeSize(m_screenMode, columns, rows))
        return false;
    // Both counts are exclusive bounds: with 80 columns, 79 passes and 80 fails. The status row is
    // let through even when it lies beyond the mode's rows.
    return column >= 0 && column < columns && row >= 0 && (row < rows || row == kStatusRow);
}
