#pragma once

#include <QtGlobal>

// How an order window shows items whose preparation is not yet due; loaded
// from the system settings by the window.
class CPreparationSetting {
public:
    enum Mode { ColourWaiting = 0, HideWaiting = 1 };
    static constexpr int kDefaultWaitingAttr = 61161;

    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    int GetHoldLimit() const { return m_holdLimit; }
    void SetHoldLimit(int limit) { m_holdLimit = limit; }
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetWaitingAttr() const { return m_waitingAttr; }
    void SetWaitingAttr(int attr) { m_waitingAttr = attr; }

private:
    quint8 m_enabled = 0;
    int m_holdLimit = 0; // the orders a station shows before new ones are held; 0 none
    int m_mode = ColourWaiting;
    int m_waitingAttr = kDefaultWaitingAttr;
};
