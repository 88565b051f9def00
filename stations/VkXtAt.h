#pragma once

#include <QString>
#include <QtGlobal>

// The 101 keys of a PC keyboard: display name, Windows virtual-key code,
// scan codes of sets 1 and 2 (each with its prefix byte, 0xE0 for extended
// keys, else 0) and the device code under which settings files without a
// version stored the key. A stateless view of one constant table; rows keep
// their fixed order, which lookups rely on (the first match wins).
class CVkXtAt {
public:
    struct Key {
        const char* name;
        quint8 vk;
        quint8 set1;
        quint8 set1Prefix;
        quint8 set2;
        quint8 set2Prefix;
        quint8 deviceCode;
    };

    static constexpr int Count = 101;
    static constexpr quint8 kExtendedPrefix = 0xE0;

    static int GetCount() { return Count; }
    static bool IsValidIndex(int index) { return index >= 0 && index < Count; }
    // Nullptr for an invalid index.
    static const Key* GetKey(int index);

    // 0 for an invalid index.
    static int GetVk(int index);
    // Empty for an invalid index.
    static QString GetName(int index);
    // The first row whose virtual key is the code's low byte, or -1.
    static int FindByVk(int code);
    // The first row with that set-2 code and prefix (as bytes), or -1.
    static int FindBySet2(int scanCode, int prefix);
    // The virtual key of the first row with that device code, or -1.
    static int VkFromDeviceCode(int deviceCode);
};
