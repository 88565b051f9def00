/*
 * Builds three simple pages: a title from the text table, then either empty space or a list. The
 * monitor page's list starts empty and gains a row when a station's state is first reported.
 */
#include "app/StandInPages.h"

#include "app/AppText.h"
#include "common/LanguageManager.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

void addTitle(QWidget* page, int textId)
{
    // Giving the layout the page as parent installs it, which is why the constructors can use
    // layout() straight after this call.
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(AppText(textId), page));
}

} // namespace

StandInSettingPage::StandInSettingPage(QWidget* parent)
    : QWidget(parent)
{
    addTitle(this, kTextVxSettingPage);
    layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

StandInMonitorPage::StandInMonitorPage(QWidget* parent)
    : QWidget(parent)
{
    addTitle(this, kTextVxMonitorPage);
    m_list = new QListWidget(this);
    layout()->addWidget(m_list);
}

void StandInMonitorPage::SetStationConnected(int station, bool connected)
{
    const QString name = QStringLiteral("VX%1").arg(station);
    // The colon ends the number: without it, looking for VX1 would also find the row of VX12.
    const auto found = m_list->findItems(name + QLatin1Char(':'), Qt::MatchStartsWith);
    QListWidgetItem* row = found.isEmpty() ? new QListWidgetItem(m_list) : found.front();
    row->setText(name + (connected ? QStringLiteral(": Connected") : QStringLiteral(": Disconnected")));
}

StandInStatisticsPage::StandInStatisticsPage(QWidget* parent)
    : QWidget(parent)
{
    addTitle(this, kTextStatisticPage);
    layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}
