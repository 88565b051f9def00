#pragma once

#include "common/SettingUserIndex.h"

#include <QString>

#include <array>

// The 16 screen elements whose colours the layout designer edits, each
// read from and written to its settings key of a station (or Default, -1).
enum ElementType : int {
    ElementNone = 0,
    ElementScreenTitle = 1,
    ElementPreviousOrders,
    ElementWaitingOrders,
    ElementPosInformation,
    ElementSystemInformation,
    ElementPanelAttribute,
    ElementOrderFocus,
    ElementOrderFooter,
    ElementOrderTimer,
    ElementOrderStatus,
    ElementOrderType,
    ElementTableLine,
    ElementScreenDefault,
    ElementUserLabel,
    ElementPanelNumber,
    ElementNormalOrder,
};

class CElementAttributes {
public:
    // The timer's three alert colours are options 93, 95 and 97.
    static constexpr std::array<int, 3> kTimerAlertOptions{93, 95, 97};

    // The popup's caption; empty for a value outside 1-16.
    static QString ElementName(int type);
    // The element's attribute (the timer's three alerts); false for a value
    // outside 1-16.
    static bool Read(int station, int type, SettingUserIndex user, std::array<int, 3>& values);
    // Stores the first value (the timer all three) and saves the file; false
    // when nothing was stored or the file could not be written.
    static bool Save(int station, int type, SettingUserIndex user, const std::array<int, 3>& values);
};
