#pragma once

#include "common/VXSetting.h"
#include "screen/TicketPrinter.h"

#include <array>
#include <atomic>

// The station-wide options both user modes read.
namespace StationOptions {
constexpr int kConfirmPark = 0;  // POCP: the park command asks first
constexpr int kBeepPitch = 12;   // BpPtch: passed with every new order
constexpr int CodePage = 14;    // CDPG
constexpr int Pictures = 16;    // EnRtVd: the picture command works
} // namespace StationOptions

// The screen size each panel format uses, as the station's settings gave
// it at the last load. Loaded and read on the user-interface thread.
class CPanelFormatSizes {
public:
    CPanelFormatSizes()
    {
        for (int i = 0; i < kDvmCount; ++i)
            m_sizes[size_t(i)] = DvmBuiltIns()[size_t(i)].value;
    }

    void Load(const CVXSettingValues& setting)
    {
        for (int i = 0; i < kDvmCount; ++i)
            m_sizes[size_t(i)] = setting.GetDvmValue(DvmBuiltIns()[size_t(i)].id);
    }

    // A format without an entry answers with its own number.
    int SizeOf(int format) const
    {
        for (int i = 0; i < kDvmCount; ++i) {
            if (DvmBuiltIns()[size_t(i)].id == format)
                return m_sizes[size_t(i)];
        }
        return format;
    }

private:
    std::array<int, kDvmCount> m_sizes{};
};

// The station-wide settings a user mode keeps, loaded with the station's
// settings and read by the key commands.
struct CModeOptions {
    std::atomic<bool> confirmPark{true};
    std::atomic<int> beepPitch{0};
    std::atomic<bool> picturesEnabled{false};
    CPanelFormatSizes formatSizes;

    void Load(const CVXSetting& setting)
    {
        picturesEnabled = setting.GetStationOptionInt(StationOptions::Pictures, 0) != 0;
        beepPitch = setting.GetStationOptionInt(StationOptions::kBeepPitch, 0);
        confirmPark = setting.GetStationOptionBool(StationOptions::kConfirmPark, false);
        formatSizes.Load(setting);
    }
};

// The printer port the controller reports on: 1 or 2, else 0.
inline int ReportedPrinterPort(const CTicketPrinter& printer)
{
    const int port = printer.GetPort();
    return port == 1 || port == 2 ? port : 0;
}

inline void SetReportedPrinterStatus(CTicketPrinter& printer, int port, int status)
{
    if (port == printer.GetStatusPort())
        printer.SetStatus(status);
}
