// What a display controller sends: the byte stream, cut where the link's
// reads would end, into the link's receive buffer and event parser; the
// bytes of key events through the scan-code decoder and the key tables.
#include "FuzzSupport.h"

#include "stations/ControllerEventParser.h"
#include "stations/ControllerFrame.h"
#include "stations/KeyboardStatus.h"
#include "stations/VX7Keyboard.h"
#include "stations/VkXtAt.h"

namespace {

constexpr quint8 kKeyEvent = static_cast<quint8>(ControllerEvent::Key);

void CheckFrame(const ControllerEventFrame& event)
{
    if (event.frame.size() < 2 || quint8(event.frame.front()) != CCommand_Buffer::kStx
        || quint8(event.frame.back()) != CCommand_Buffer::kEtx)
        FuzzSupport::Fail("an event frame is not framed by STX and ETX");
}

void DecodeKey(int byte, CKeyboardStatus& keys, CVX7Keyboard& keyboard)
{
    if (byte < 0)
        return;
    int make = 1;
    const int code = keys.ProcessByte(quint8(byte), make);
    if (code == 0)
        return;
    const int index = keyboard.GetKeyIndex(code);
    keyboard.GetKeyName(index);
    keyboard.GetKeyNameByCode(code);
    CVkXtAt::FindByVk(code);
    if (keys.HeldKeys().size() > size_t(CKeyboardStatus::kMaxHeld))
        FuzzSupport::Fail("more keys held than a chord has");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce();
    CControllerEventParser parser;
    CKeyboardStatus keys;
    CVX7Keyboard keyboard;
    keyboard.SetKeyboardType(size > 0 ? data[0] % (CVX7Keyboard::kBumpBarModelCount + 1) : 0);

    for (const QByteArray& chunk : FuzzSupport::CutStream(data, size)) {
        for (int taken = 0; taken < chunk.size();) {
            const int got = parser.Append(chunk, taken);
            taken += got;
            while (std::optional<ControllerEventFrame> event = parser.Next()) {
                CheckFrame(*event);
                if (event->code == kKeyEvent)
                    DecodeKey(event->Byte(0), keys, keyboard);
            }
            if (parser.Buffered() > CControllerEventParser::kCapacity)
                FuzzSupport::Fail("the receive buffer overran");
            if (got == 0 && parser.FreeSpace() == 0)
                FuzzSupport::Fail("a full buffer was not emptied");
        }
    }

    // The raw bytes once more as scan codes, and as key-assignment text.
    keys.Reset();
    for (size_t i = 0; i < size; ++i)
        DecodeKey(data[i], keys, keyboard);
    int first = 0;
    int second = 0;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 16)));
    CVX7Keyboard::ParseKeyAssignment(text, first, second);
    keyboard.GetAssignmentText(text);
    return 0;
}
