/*
 * Builds a two-column grid of captions and values; the station number row is added at
 * construction, so the rows of derived pages follow below it.
 */
#include "app/pages/StationInfoPage.h"

#include <QGridLayout>
#include <QLabel>

namespace {

constexpr LanguageTextId kStationNumberCaption = 1351;
constexpr int kRowHeight = 33;

} // namespace

CStationInfoPage::CStationInfoPage(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QGridLayout(this))
{
    m_rows->setColumnMinimumWidth(0, 130);
    m_rows->setColumnStretch(1, 1);
    m_stationNumber = AddRow(kStationNumberCaption);
}

void CStationInfoPage::SetStationNumber(int station)
{
    m_station = station;
    m_stationNumber->setText(QString::number(station));
}

QLabel* CStationInfoPage::AddRow(LanguageTextId captionId)
{
    // An empty QGridLayout already reports one row, so the first call looks for an item at (0, 0)
    // and takes row 0; the second call finds it and takes row 1.
    const int row = m_rows->rowCount() == 1 && !m_rows->itemAtPosition(0, 0) ? 0 : m_rows->rowCount();
    m_rows->addWidget(MakeLabel(CLanguageManager::GetInstance().FormatOrBuiltIn(captionId, {})), row, 0);
    QLabel* value = MakeLabel(QString());
    m_rows->addWidget(value, row, 1);
    m_rows->setRowMinimumHeight(row, kRowHeight);
    return value;
}

void CStationInfoPage::AddRowWidget(QWidget* widget)
{
    const int row = m_rows->rowCount();
    m_rows->addWidget(widget, row, 1, Qt::AlignLeft);
    m_rows->setRowMinimumHeight(row, kRowHeight);
    // The empty row below takes the spare height. It counts in rowCount() from then on, so a row
    // added later would land beneath the gap.
    m_rows->setRowStretch(row + 1, 1);
}

QLabel* CStationInfoPage::MakeLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    QFont font = label->font();
    if (const QFont* languageFont = CLanguageManager::GetInstance().GetFont())
        font = *languageFont;
    font.setBold(true);
    label->setFont(font);
    return label;
}
