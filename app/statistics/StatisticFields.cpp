/*
 * Builds the grid of statistics settings and moves their values between CSysSetting and the input
 * widgets. Load fills the widgets, the getters read them, and Store writes back what they hold, so
 * a value that a widget adjusted on Load is stored adjusted. The widgets hold the only copy in
 * this class, and edits reach the setting object when Store is called. The interval lives as a
 * combo index, which two conversion functions translate to and from minutes.
 */
#include "app/statistics/StatisticFields.h"

#include "common/SysSetting.h"
#include "widgets/DialogTranslator.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

// Both arrays go by the same index, so an interval must be added at the same place in each.
constexpr int kIntervals[] = {15, 30, 60, 120, 180, 240};
const char* const kIntervalNames[] = {"15 Mins", "30 Mins", "1  Hour", "2  Hours", "3  Hours", "4  Hours"};
const QString kDefaultFolder = QStringLiteral("./Statistic");

// buddy: the field the label names, if any.
QLabel* label(LanguageTextId id, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(CLanguageManager::GetInstance().FormatOrBuiltIn(id, {}));
    // Plain text keeps a caption with tag-like characters from being shown as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    CDialogTranslator::SetTextId(label, id);
    return label;
}

QSpinBox* numberEdit(int maximum)
{
    auto* edit = new QSpinBox;
    edit->setRange(0, maximum);
    return edit;
}

} // namespace

CStatisticFields::CStatisticFields(const Labels& labels, QWidget* parent)
    : QWidget(parent),
      m_grid(new QGridLayout(this)),
      m_startTime(new QTimeEdit),
      m_interval(new QComboBox),
      m_keepDays(numberEdit(365)),
      m_folder(new QLineEdit),
      m_alerts{numberEdit(100), numberEdit(100), numberEdit(100)}
{
    m_startTime->setDisplayFormat(QStringLiteral("HH:mm"));
    for (const char* name : kIntervalNames)
        m_interval->addItem(QString::fromLatin1(name));

    QGridLayout* grid = m_grid;
    grid->addWidget(label(labels.startTime, m_startTime), 0, 0);
    grid->addWidget(m_startTime, 0, 1);
    grid->addWidget(label(labels.interval, m_interval), 1, 0);
    grid->addWidget(m_interval, 1, 1);
    grid->addWidget(label(labels.keepDays, m_keepDays), 2, 0);
    grid->addWidget(m_keepDays, 2, 1);
    grid->addWidget(label(labels.days), 2, 2);
    const LanguageTextId alertLabels[3][2] = {
        {labels.alert1, labels.mins1}, {labels.alert2, labels.mins2}, {labels.alert3, labels.mins3}};
    for (int level = 0; level < 3; ++level) {
        grid->addWidget(label(alertLabels[level][0], m_alerts[level]), 3 + level, 0);
        grid->addWidget(m_alerts[level], 3 + level, 1);
        grid->addWidget(label(alertLabels[level][1]), 3 + level, 2);
    }
    grid->addWidget(label(labels.folder, m_folder), 6, 0);
    grid->addWidget(m_folder, 6, 1);
}

void CStatisticFields::AddFolderButton(QWidget* button)
{
    // Row 6, column 2 is the cell beside the folder field that the constructor leaves empty.
    m_grid->addWidget(button, 6, 2);
}

int CStatisticFields::IntervalToIndex(int minutes)
{
    // The search can skip index 0, as that is also the fallback: 60 gives 2, while 15 and an
    // unlisted 45 both give 0.
    for (int i = 1; i < int(std::size(kIntervals)); ++i)
        if (kIntervals[i] == minutes)
            return i;
    return 0;
}

int CStatisticFields::IndexToMinutes(int index)
{
    // A combo without a selection reports -1, which yields 30 minutes here instead of reading
    // outside the array.
    return index >= 0 && index < int(std::size(kIntervals)) ? kIntervals[index] : 30;
}

QString CStatisticFields::ReportFolderOrDefault(const QString& stored)
{
    if (!stored.isEmpty())
        return stored;
    // The default is relative to the working directory and is created at once; a stored folder is
    // returned without a check that it exists.
    QDir().mkpath(kDefaultFolder);
    return kDefaultFolder;
}

void CStatisticFields::Load(const CSysSetting& setting)
{
    SetFolder(ReportFolderOrDefault(setting.GetStsPath()));
    // The spin boxes clamp to their range: 400 stored days show as 365, and the alert levels below
    // stay within 0 to 100.
    m_keepDays->setValue(setting.GetStsDays());
    const QTime start = setting.GetStsTime();
    // An invalid start time becomes midnight, so the report day is then the calendar day.
    m_startTime->setTime(start.isValid() ? start : QTime(0, 0));
    m_interval->setCurrentIndex(IntervalToIndex(setting.GetStsInter()));
    int levels[3] = {0, 0, 0};
    setting.GetStsAlerts(levels[0], levels[1], levels[2]);
    for (int level = 0; level < 3; ++level)
        m_alerts[level]->setValue(levels[level]);
}

void CStatisticFields::Store(CSysSetting& setting) const
{
    setting.SetStsInter(GetIntervalMinutes());
    setting.SetStsPath(GetFolder());
    setting.SetStsDays(GetKeepDays());
    setting.SetStsTime(GetStartTime());
    int levels[3];
    GetAlertLevels(levels[0], levels[1], levels[2]);
    setting.SetStsAlerts(levels[0], levels[1], levels[2]);
}

QTime CStatisticFields::GetStartTime() const
{
    return m_startTime->time();
}

int CStatisticFields::GetIntervalMinutes() const
{
    return IndexToMinutes(m_interval->currentIndex());
}

int CStatisticFields::GetKeepDays() const
{
    return m_keepDays->value();
}

QString CStatisticFields::GetFolder() const
{
    return m_folder->text();
}

void CStatisticFields::SetFolder(const QString& folder)
{
    m_folder->setText(folder);
}

void CStatisticFields::GetAlertLevels(int& level1, int& level2, int& level3) const
{
    level1 = m_alerts[0]->value();
    level2 = m_alerts[1]->value();
    level3 = m_alerts[2]->value();
}
