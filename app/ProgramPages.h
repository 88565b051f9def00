#pragma once

#include "app/StandInPages.h"

class CVX7KDS;

// The pages of the real program: the statistics page over the station
// manager's order database; the designer and the monitor are stand-ins
// until those screens exist.
class ProgramPageFactory : public StandInPageFactory {
public:
    explicit ProgramPageFactory(CVX7KDS& manager) : m_manager(manager) {}
    IStatisticsPage* CreateStatisticsPage(QWidget* parent) override;

private:
    CVX7KDS& m_manager;
};
