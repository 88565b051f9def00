#include "app/ProgramPages.h"

#include "app/statistics/VxStatistic.h"

namespace {

// The statistics page reads the manager's database itself, so the window's
// station control is of no use to it.
class StatisticsPage : public CVxStatistic, public IStatisticsPage {
public:
    StatisticsPage(QWidget* parent, CVX7KDS& manager)
        : CVxStatistic(parent)
    {
        SetStationManager(&manager);
        CreatePages();
    }
    QWidget* Widget() override { return this; }
    void SetStationControl(IStationControl*) override {}
};

} // namespace

IStatisticsPage* ProgramPageFactory::CreateStatisticsPage(QWidget* parent)
{
    return new StatisticsPage(parent, m_manager);
}
