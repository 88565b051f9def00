/*
 * Fills a list, and on demand a text file, with the order count and average service seconds of
 * each station in a chosen range for one day. Both the list and the export walk the range
 * themselves and ask GetFigures for each station, so the export reads the database afresh and does
 * not depend on the list having been refreshed. The database is borrowed and may be absent; the
 * figures are then -1. Button clicks reach their handlers through GuardedCall.
 */
#include "app/statistics/DlgStatisticAvgTime.h"

#include "common/Clock.h"
#include "common/FilePicker.h"
#include "common/Log.h"
#include "orderdb/BackupDB.h"
#include "platform/GuardedCall.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>

namespace {

// The export file is opened without Qt's text mode, so these two characters reach it unchanged.
const QString kLineEnd = QStringLiteral("\r\n");

QStringList headerTexts()
{
    return {QStringLiteral("Station"), QStringLiteral("Orders Count"), QStringLiteral("Avg Time(secs)")};
}

} // namespace

CDlgStatisticAvgTime::CDlgStatisticAvgTime(QWidget* parent)
    : QWidget(parent), m_from(new QComboBox), m_to(new QComboBox), m_date(new QDateEdit), m_list(new QTreeWidget)
{
    FillStationCombo(*m_from);
    FillStationCombo(*m_to);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setDate(Clock::current().now().date());
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(headerTexts());

    auto* refresh = new QPushButton(QStringLiteral("Refresh Statistic"));
    auto* output = new QPushButton(QStringLiteral("Output to text file"));
    auto* grid = new QGridLayout(this);
    const auto caption = [](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        return label;
    };
    grid->addWidget(caption(QStringLiteral("From Station:"), m_from), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(caption(QStringLiteral("To Station:"), m_to), 0, 2);
    grid->addWidget(m_to, 0, 3);
    grid->addWidget(caption(QStringLiteral("Date:"), m_date), 1, 0);
    grid->addWidget(m_date, 1, 1);
    grid->addWidget(refresh, 1, 2);
    grid->addWidget(output, 1, 3);
    grid->addWidget(m_list, 2, 0, 1, 5);
    // The empty fifth column takes the spare width, so the fields above the list stay packed to
    // the left.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(2, 1);

    connect(refresh, &QPushButton::clicked, this,
            [this] { GuardedCall("average time: refresh", [this] { OnRefresh(); }); });
    connect(output, &QPushButton::clicked, this,
            [this] { GuardedCall("average time: output", [this] { OnOutputToFile(); }); });
}

void CDlgStatisticAvgTime::FillStationCombo(QComboBox& combo)
{
    combo.clear();
    // Stations are added in order from 0, so an item's index is its station number; the range
    // loops rely on that and read currentIndex instead of the text.
    for (int station = 0; station < kStations; ++station)
        combo.addItem(QString::number(station));
    combo.setCurrentIndex(0);
}

void CDlgStatisticAvgTime::GetFigures(int station, int& count, int& average) const
{
    if (!m_database) {
        count = -1;
        average = -1;
        return;
    }
    int rows = 0;
    float seconds = 0.0f;
    m_database->GetAverageServiceTime(station, m_date->date().startOfDay(), &rows, &seconds);
    count = rows;
    // The cast cuts the fraction off: 59.9 seconds show as 59.
    average = int(seconds);
}

void CDlgStatisticAvgTime::OnRefresh()
{
    m_list->clear();
    // Both ends are included: 3 to 5 gives three rows. A start above the end gives none.
    for (int station = m_from->currentIndex(); station <= m_to->currentIndex(); ++station) {
        int count = 0;
        int average = 0;
        GetFigures(station, count, average);
        m_list->addTopLevelItem(new QTreeWidgetItem(
            FormatListLine(QString::number(station), QString::number(count), QString::number(average))));
    }
}

QString CDlgStatisticAvgTime::ExportText() const
{
    const QStringList header = headerTexts();
    QString text = QStringLiteral("Order average time statistic") + kLineEnd + kLineEnd + QString(45, '=') +
                   kLineEnd + QStringLiteral("Date: ") + m_date->date().toString(QStringLiteral("yyyy-MM-dd")) +
                   kLineEnd + FormatFileLine(header[0], header[1], header[2]);
    for (int station = m_from->currentIndex(); station <= m_to->currentIndex(); ++station) {
        int count = 0;
        int average = 0;
        GetFigures(station, count, average);
        text += FormatFileLine(QString::number(station), QString::number(count), QString::number(average));
    }
    return text;
}

void CDlgStatisticAvgTime::OnOutputToFile()
{
    IFilePicker::FileRequest request;
    request.purpose = IFilePicker::FileRequest::Purpose::Save;
    request.filter = QStringLiteral("Text Files (*.txt);;All Files (*)");
    request.defaultSuffix = QStringLiteral("txt");
    const std::optional<QString> path = IFilePicker::current().PickFile(request);
    if (!path)
        return;
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing file as it was. The chain of conditions stops at the first step that
    // fails and falls through to the log line.
    QSaveFile file(*path);
    if (file.open(QIODevice::WriteOnly) && file.write(ExportText().toUtf8()) >= 0 && file.commit())
        return;
    theLog.WriteError(QStringLiteral("cannot write %1: %2").arg(*path, file.errorString()));
}

QStringList CDlgStatisticAvgTime::FormatListLine(const QString& station, const QString& count, const QString& average)
{
    return {station, count, average};
}

QString CDlgStatisticAvgTime::FormatFileLine(const QString& station, const QString& count, const QString& average)
{
    return PadToTabs(station, 8) + PadToTabs(count, 16) + PadToTabs(average, 8) + kLineEnd;
}

QString CDlgStatisticAvgTime::PadToTabs(const QString& text, int width)
{
    // Counts whole 8-character cells: at width 16, "Orders Count" has 12 characters, so 2 - 1 = 1
    // tab carries it to the column's end, while "5" gets 2 tabs. Text that already fills the width
    // gets no tab and is not cut.
    const qsizetype tabs = width / 8 - text.size() / 8;
    return tabs > 0 ? text + QString(tabs, '\t') : text;
}
