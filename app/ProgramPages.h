#pragma once

#include "app/StandInPages.h"

class CVX7KDS;
class LibraryCalls;

// The pages of the real program: the station setting page, and the monitor
// and the statistics page over the station manager.
class ProgramPageFactory : public StandInPageFactory {
public:
    ProgramPageFactory(CVX7KDS& manager, LibraryCalls& library)
        : m_manager(manager)
        , m_library(library)
    {
    }
    IStationSettingPage* CreateSettingPage(QWidget* parent) override;
    IMonitorPage* CreateMonitorPage(QWidget* parent) override;
    IStatisticsPage* CreateStatisticsPage(QWidget* parent) override;

private:
    CVX7KDS& m_manager;
    LibraryCalls& m_library;
};
