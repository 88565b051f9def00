#pragma once

#include <QWidget>

class CDlgStatisticAvgTime;
class CDlgStatisticGeneral;
class CTabCtrlEx;
class CVX7KDS;

// The statistics page of the main window: the "Service Time" and "Average
// Time" tabs. The main window creates it once and keeps it for its whole
// life, since the Service Time tab's report timer runs whether or not the
// page is shown.
class CVxStatistic : public QWidget {
    Q_OBJECT
public:
    explicit CVxStatistic(QWidget* parent = nullptr);

    // Before CreatePages; the pages read the manager's order database.
    void SetStationManager(CVX7KDS* manager) { m_manager = manager; }
    void CreatePages();

    CDlgStatisticGeneral* GeneralPage() const { return m_general; }
    CDlgStatisticAvgTime* AverageTimePage() const { return m_averageTime; }
    CTabCtrlEx* Tabs() const { return m_tabs; }

private:
    CTabCtrlEx* m_tabs;
    CVX7KDS* m_manager = nullptr;
    CDlgStatisticGeneral* m_general = nullptr;
    CDlgStatisticAvgTime* m_averageTime = nullptr;
};
