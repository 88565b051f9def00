/*
 * Keeps the settings shown on the page, the CStatistic that writes the reports and the report
 * timer in step. LoadSettings brings the stored settings into the fields; the other methods read
 * interval, folder, start time and keep days from those fields, so it has to run before them.
 * ApplyToStatistic then hands interval, start time and alert levels on to the CStatistic. A timer
 * tick, a new database or switching automatic reports on leads to MakeReport, and RefreshList
 * purges and lists the folder again. Button, box and timer signals go through Command, which keeps
 * exceptions out of the slots.
 */
#include "app/statistics/DlgStatisticGeneral.h"

#include "app/statistics/ReportViewer.h"
#include "app/statistics/StatisticFields.h"
#include "app/statistics/StatisticSettingDlg.h"
#include "common/Clock.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "common/SysSetting.h"
#include "common/TextIds.h"
#include "platform/GuardedCall.h"
#include "reports/ReportFolder.h"
#include "widgets/DialogTranslator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kMillisecondsPerMinute = 60000;

QString text(LanguageTextId id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

// Sets the caption now and ties the text id to the widget for later translation. Group boxes have
// setTitle, the other widgets used here setText; the requires test picks the call at compile time,
// and the branch not taken is not compiled for W.
template <typename W>
W* translated(W* widget, LanguageTextId id)
{
    if constexpr (requires { widget->setTitle(QString()); })
        widget->setTitle(text(id));
    else
        widget->setText(text(id));
    CDialogTranslator::SetTextId(widget, id);
    return widget;
}

void warn(const QString& message)
{
    IPrompts::current().Tell(message, text(kTextWarningCaption), IPrompts::Icon::Warning);
}

} // namespace

CDlgStatisticGeneral::CDlgStatisticGeneral(QWidget* parent)
    : QWidget(parent),
      m_fields(new CStatisticFields({30704, 30705, 30706, 30707, 30708, 30710, 30711, 30712, 30713, 30714, 30715})),
      m_autoReport(translated(new QCheckBox, 30701)),
      m_format(new QComboBox),
      m_reports(new QListWidget),
      m_reportDate(new QDateEdit)
{
    // The item order matters: the index itself is passed to Report as the format and saved as the
    // setting.
    m_format->addItems({QStringLiteral("TXT "), QStringLiteral("XML")});
    // The fields only display here; changes go through the dialog of OnChangeSetting.
    m_fields->setEnabled(false);
    m_reports->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* top = new QHBoxLayout;
    top->addWidget(m_autoReport);
    auto* formatCaption = translated(new QLabel, 30702);
    formatCaption->setBuddy(m_format);
    top->addWidget(formatCaption);
    top->addWidget(m_format);
    top->addStretch();

    auto* setting = translated(new QGroupBox, 30703);
    auto* settingLayout = new QVBoxLayout(setting);
    settingLayout->addWidget(m_fields);
    settingLayout->addWidget(AddButton(30716, &CDlgStatisticGeneral::OnChangeSetting), 0, Qt::AlignLeft);

    auto* files = translated(new QGroupBox, 30717);
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(m_reports, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(30718, &CDlgStatisticGeneral::RefreshList));
    buttons->addWidget(AddButton(30719, &CDlgStatisticGeneral::OnRemove));
    buttons->addWidget(AddButton(30720, &CDlgStatisticGeneral::OnView));
    // Kept for a report of a chosen day; the page does not show them.
    QPushButton* create = AddButton(30721, &CDlgStatisticGeneral::OnCreateReport);
    create->hide();
    m_reportDate->hide();
    buttons->addWidget(create);
    buttons->addWidget(m_reportDate);
    buttons->addStretch();
    filesLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(setting);
    layout->addWidget(files, 1);

    // clicked and activated do not fire for setChecked or setCurrentIndex, so LoadSettings can
    // fill both controls without saving them back or starting a report.
    connect(m_autoReport, &QCheckBox::clicked, this,
            [this] { Command(QStringLiteral("auto report"), &CDlgStatisticGeneral::OnAutoReport); });
    connect(m_format, &QComboBox::activated, this,
            [this] { Command(QStringLiteral("report format"), &CDlgStatisticGeneral::OnFormatChanged); });
    connect(m_reports, &QListWidget::itemDoubleClicked, this,
            [this] { Command(QStringLiteral("view report"), &CDlgStatisticGeneral::OnView); });
    connect(&m_timer, &QTimer::timeout, this,
            [this] { Command(QStringLiteral("report timer"), &CDlgStatisticGeneral::OnTimer); });

    m_reportDate->setDate(Clock::current().now().date());
    // The order counts from here: the fields must be loaded before the list needs folder and keep
    // days and the timer its interval, and the statistic must have its values before the first
    // report.
    LoadSettings();
    RefreshList();
    if (m_autoReport->isChecked())
        SetReportTimer(GetIntervalMinutes());
    ApplyToStatistic();
    MakeReport();
    CDialogTranslator().TranslateDialog(this);
}

QPushButton* CDlgStatisticGeneral::AddButton(LanguageTextId id, void (CDlgStatisticGeneral::*command)())
{
    auto* button = translated(new QPushButton, id);
    connect(button, &QPushButton::clicked, this, [this, id, command] {
        Command(text(id), command);
    });
    return button;
}

void CDlgStatisticGeneral::Command(const QString& where, void (CDlgStatisticGeneral::*command)())
{
    const QString place = QStringLiteral("statistics page, ") + where;
    if (!GuardedCall(place, [this, command] { (this->*command)(); }))
        warn(place + QStringLiteral(": the command failed; the log holds the details."));
}

void CDlgStatisticGeneral::SetDatabase(CBackupDB* database)
{
    m_statistic.SetDatabase(database);
    // Report first, so that the list read afterwards can include the file just written.
    MakeReport();
    RefreshList();
}

void CDlgStatisticGeneral::LoadSettings()
{
    CSysSetting setting;
    setting.LoadStatistics();
    m_fields->Load(setting);
    m_autoReport->setChecked(setting.GetStsEnb());
    // Any format but text writes XML.
    m_format->setCurrentIndex(setting.GetStsFmt() == CStatistic::TextFormat ? 0 : 1);
}

void CDlgStatisticGeneral::ApplyToStatistic()
{
    m_statistic.SetInterval(GetIntervalMinutes());
    m_statistic.SetStartTime(m_fields->GetStartTime().toString(QStringLiteral("HH:mm")));
    int levels[3];
    m_fields->GetAlertLevels(levels[0], levels[1], levels[2]);
    m_statistic.SetAlertLevels(levels[0], levels[1], levels[2]);
}

int CDlgStatisticGeneral::GetIntervalMinutes() const
{
    return m_fields->GetIntervalMinutes();
}

void CDlgStatisticGeneral::SetReportTimer(int minutes)
{
    // Starting a running timer restarts it with the new period. The longest interval on offer, 240
    // minutes, makes 14,400,000 ms, well within int.
    m_timer.start(minutes * kMillisecondsPerMinute);
}

void CDlgStatisticGeneral::StopReportTimer()
{
    m_timer.stop();
}

QString CDlgStatisticGeneral::GetReportFolder() const
{
    return m_fields->GetFolder();
}

// Before the start time the running report day is yesterday's.
void CDlgStatisticGeneral::MakeReport()
{
    if (!m_autoReport->isChecked())
        return;
    const QDateTime now = Clock::current().now();
    const QDateTime dayStart(now.date(), m_fields->GetStartTime());
    // With a start time of 06:00, a report at 02:00 on the 10th belongs to the 9th; at 06:00
    // exactly the start is no longer later than now, so the 10th is used.
    const QDateTime day = dayStart > now ? now.addDays(-1) : now;
    if (m_statistic.Report(day, GetReportFolder(), m_format->currentIndex())) {
        // A success rearms the warning, so the next failure after it is shown again.
        m_reportFailing = false;
        return;
    }
    if (!m_reportFailing)
        warn(QStringLiteral("The service-time report could not be written to %1.").arg(GetReportFolder()));
    m_reportFailing = true;
}

void CDlgStatisticGeneral::RefreshList()
{
    // Clearing also drops the selection, so viewing and removing do nothing until a row is picked
    // again.
    m_reports->clear();
    // One limit serves both purges, so files and statistics rows are cut at the same moment.
    const QDateTime limit = CReportFolder::GetKeepLimit(m_fields->GetKeepDays());
    m_reports->addItems(CReportFolder(GetReportFolder()).Purge(limit));
    m_statistic.PurgeBefore(limit);
}

void CDlgStatisticGeneral::OnAutoReport()
{
    // Loaded afresh so that saving changes the switch alone and writes the other statistics
    // settings back as stored; OnFormatChanged works the same way.
    CSysSetting setting;
    setting.LoadStatistics();
    const bool before = setting.GetStsEnb();
    const bool on = m_autoReport->isChecked();
    setting.SetStsEnb(on);
    setting.SaveStatistics();
    if (on) {
        SetReportTimer(GetIntervalMinutes());
        MakeReport();
    } else {
        StopReportTimer();
    }
    // The station manager takes the switch over only at the next start.
    if (on != before)
        warn(text(kTextRestartNeeded));
}

void CDlgStatisticGeneral::OnFormatChanged()
{
    CSysSetting setting;
    setting.LoadStatistics();
    setting.SetStsFmt(m_format->currentIndex());
    setting.SaveStatistics();
}

// The timer runs from here on even without automatic reports; its ticks
// then only refresh the list.
void CDlgStatisticGeneral::OnChangeSetting()
{
    CStatisticSettingDlg dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reload first: the timer and the statistic take their values from the fields, not from the
    // dialog.
    LoadSettings();
    SetReportTimer(GetIntervalMinutes());
    ApplyToStatistic();
}

QString CDlgStatisticGeneral::GetSelectedReportPath() const
{
    const QList<QListWidgetItem*> selected = m_reports->selectedItems();
    if (selected.isEmpty())
        return QString();
    return CReportFolder(GetReportFolder()).PathOf(selected.front()->text());
}

void CDlgStatisticGeneral::OnRemove()
{
    const QList<QListWidgetItem*> selected = m_reports->selectedItems();
    if (selected.isEmpty())
        return;
    CReportFolder(GetReportFolder()).Remove(selected.front()->text());
    RefreshList();
}

void CDlgStatisticGeneral::OnView()
{
    const QString path = GetSelectedReportPath();
    if (path.isEmpty())
        return;
    // The folder may be relative, such as the default ./Statistic, and the viewer's file URL needs
    // a full path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!IReportViewer::current().Open(absolute))
        theLog.WriteError(QStringLiteral("no viewer for ") + absolute);
}

void CDlgStatisticGeneral::OnCreateReport()
{
    // Unlike MakeReport, this does not ask whether automatic reports are on, and it takes the
    // chosen day as it is, without the start-time shift.
    m_statistic.Report(m_reportDate->date().startOfDay(), GetReportFolder(), m_format->currentIndex());
    RefreshList();
}

void CDlgStatisticGeneral::OnTimer()
{
    // With automatic reports off MakeReport returns at once, but RefreshList still purges old
    // files and rows.
    MakeReport();
    RefreshList();
}
