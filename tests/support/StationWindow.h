#pragma once

#include "RecordingWindow.h"

class CVX7KDS;

// A stand-in main window: records every message posted to it and answers
// the station messages as the program's main window does: an idle station
// is connected and reported connected, a reset station is disconnected and
// reported disconnected, and the station sockets are re-armed on request.
class StationWindow : public RecordingWindow {
    Q_OBJECT
public:
    explicit StationWindow(CVX7KDS& manager) : m_manager(manager) {}

protected:
    bool event(QEvent* event) override;

private:
    CVX7KDS& m_manager;
};
