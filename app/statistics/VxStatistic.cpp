/*
 * Holds the two statistics tabs and hands both the same order database. The constructor only makes
 * the empty tab control; CreatePages fills it and must run once, after SetStationManager, because
 * the database is fetched at that moment.
 */
#include "app/statistics/VxStatistic.h"

#include "app/statistics/DlgStatisticAvgTime.h"
#include "app/statistics/DlgStatisticGeneral.h"
#include "common/LanguageManager.h"
#include "stations/VX7KDS.h"
#include "widgets/DialogTranslator.h"
#include "widgets/TabCtrlEx.h"

#include <QVBoxLayout>

CVxStatistic::CVxStatistic(QWidget* parent) : QWidget(parent), m_tabs(new CTabCtrlEx)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
}

void CVxStatistic::CreatePages()
{
    // Without a manager the pages are still created, but with a null database.
    CBackupDB* database = m_manager ? m_manager->GetBackupDB() : nullptr;
    const CDialogTranslator translator;

    m_general = new CDlgStatisticGeneral;
    m_general->SetDatabase(database);
    m_tabs->AddTab(m_general, CLanguageManager::GetInstance().FormatOrBuiltIn(30700, {}), 0);
    translator.ApplyFont(m_tabs);

    m_averageTime = new CDlgStatisticAvgTime;
    m_averageTime->SetDatabase(database);
    m_tabs->AddTab(m_averageTime, QStringLiteral("Average Time"), 0);
    translator.ApplyFont(m_tabs);
}
