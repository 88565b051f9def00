/*
 * Shows one running station at a time: a click in the list fills the two info tabs and places the
 * station's own screen window in the frame. That window is only borrowed and must be handed back
 * before the frame or the page goes, since Qt deletes children with their parent. The station
 * shown and the station whose window is attached are kept apart, because they differ for a moment
 * while switching. The source of station data may be unset, and the page then shows just station
 * numbers.
 */
#include "app/pages/VxSpector.h"

#include "app/pages/DlgBasicInfo.h"
#include "app/pages/DlgPeripheralStatus.h"
#include "app/pages/MonitorStations.h"
#include "common/LanguageManager.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "screen/DosScreenWidget.h"
#include "stations/DosScreen.h"
#include "widgets/TabCtrlEx.h"

#include <QFrame>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kListHeight = 130;
constexpr int kSplitterStart = 250;

QList<QIcon> makeImages(const QStyle* style)
{
    // The list and the tabs pick icons by Image value, so the order here must follow that enum.
    return {style->standardIcon(QStyle::SP_ComputerIcon), style->standardIcon(QStyle::SP_DialogCancelButton),
            style->standardIcon(QStyle::SP_DialogApplyButton), style->standardIcon(QStyle::SP_MessageBoxInformation),
            style->standardIcon(QStyle::SP_DriveNetIcon)};
}

// The station of a row: the number after "#"; -1 when it does not read.
int stationOfRow(const QString& text)
{
    if (!text.startsWith(QLatin1Char('#')))
        return -1;
    bool ok = false;
    // For "#  5: host:8888" the colon is at index 4, so three characters from index 1 are taken, "
    // 5", which trims to 5. A text without a readable number gives -1.
    const int station = text.mid(1, text.indexOf(QLatin1Char(':')) - 1).trimmed().toInt(&ok);
    return ok ? station : -1;
}

} // namespace

CVxSpector::CVxSpector(QWidget* parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_tabs(new CTabCtrlEx(m_splitter))
    , m_frame(new QFrame(m_splitter))
    , m_images(makeImages(style()))
{
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(32, 32));
    m_list->setFixedHeight(kListHeight);
    m_frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kSplitterStart, 2 * kSplitterStart});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_splitter, 1);

    connect(m_list, &QListWidget::itemClicked, this, [this] { GuardedCall("Monitor list click", [this] { OnListClick(); }); });
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int position, int) { OnSplitterMoved(position); });

    // Connecting first does no harm here: the list reacts to clicks, and filling it causes none.
    FillStationList();
    AddTabs();
}

CVxSpector::~CVxSpector()
{
    // The attached window is a child of the frame and would be deleted with it, although it
    // belongs to the station. The station source is asked on the way, so it must still exist
    // unless OnClose() has dropped it.
    DetachStationScreen();
}

void CVxSpector::AddTabs()
{
    m_tabs->SetImageList(m_images);
    if (const QFont* font = CLanguageManager::GetInstance().GetFont())
        m_tabs->setFont(*font);
    const CLanguageManager& texts = CLanguageManager::GetInstance();
    // The order of these two calls fixes the page indices 0 and 1 that BasicInfo() and
    // Peripheral() ask for. Their static casts do not check the type, so a new tab belongs after
    // them.
    m_tabs->AddTab(new CDlgBasicInfo(m_tabs), texts.FormatOrBuiltIn(30400, {}), ImageBasicInfo);
    m_tabs->AddTab(new CDlgPeripheralStatus(m_tabs), texts.FormatOrBuiltIn(30500, {}), ImagePeripheral);
}

CDlgBasicInfo* CVxSpector::BasicInfo() const
{
    return static_cast<CDlgBasicInfo*>(m_tabs->GetPageDialog(0));
}

CDlgPeripheralStatus* CVxSpector::Peripheral() const
{
    return static_cast<CDlgPeripheralStatus*>(m_tabs->GetPageDialog(1));
}

QString CVxSpector::FormatStationEntry(int station, const QString& address, const QString& port)
{
    // The number is padded to three places, as in "#  5:" and "# 12:"; stationOfRow() reads this
    // form back, so the two must change together.
    return QStringLiteral("#%1: %2:%3").arg(station, 3).arg(address, port);
}

void CVxSpector::FillStationList()
{
    CVXSetting::StationTexts addresses;
    CVXSetting::StationTexts ports;
    CVXSetting::LoadStationAddresses(addresses, ports, nullptr, nullptr);
    m_list->clear();
    for (int station = 0; station < CVXSetting::kStationCount; ++station) {
        // Stations without an address get no row, so a row's index says nothing about its station;
        // the number is kept in the row's data.
        if (addresses[station].isEmpty())
            continue;
        auto* row = new QListWidgetItem(m_images[ImageDisconnected],
                                        FormatStationEntry(station, addresses[station], ports[station]), m_list);
        row->setData(Qt::UserRole, station);
        // Each new row starts as disconnected, so after a refill the connected stations have to be
        // marked again.
        row->setData(ImageRole, int(ImageDisconnected));
    }
}

void CVxSpector::ReloadStationList()
{
    // The stations behind the old rows may be gone with their screens.
    ReleaseStationScreen();
    FillStationList();
}

void CVxSpector::ReleaseStationScreen()
{
    DetachStationScreen();
    // With no station remembered, a click on the same station counts as new and attaches its
    // window again.
    m_station = -1;
    m_list->clearSelection();
}

void CVxSpector::MarkStationConnected(int station)
{
    SetStationImage(station, ImageConnected);
}

void CVxSpector::MarkStationDisconnected(int station)
{
    SetStationImage(station, ImageDisconnected);
}

void CVxSpector::SetStationImage(int station, Image image)
{
    // The row is searched by station number; a station that has no row is passed over without
    // effect.
    for (int index = 0; index < m_list->count(); ++index) {
        QListWidgetItem* row = m_list->item(index);
        if (row->data(Qt::UserRole).toInt() != station)
            continue;
        row->setIcon(m_images[image]);
        row->setData(ImageRole, int(image));
    }
}

void CVxSpector::OnListClick()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const int station = stationOfRow(selected.first()->text());
    // A second click on the shown station is ignored, which keeps its window in place.
    if (station < 0 || station == m_station)
        return;
    m_station = station;
    RefreshBasicInfo();
    RefreshPeripheral();
    // The old window must leave first, because attaching overwrites the pointer to it. The station
    // shown is already the new one, so detaching goes by the attached station's number.
    DetachStationScreen();
    AttachStationScreen();
}

void CVxSpector::OnStationChanged(int station)
{
    // With nothing shown the remembered station is -1, and a notice for -1 would match it without
    // the first test.
    if (station < 0 || station != m_station)
        return;
    RefreshBasicInfo();
    RefreshPeripheral();
}

void CVxSpector::RefreshBasicInfo()
{
    if (m_stations)
        BasicInfo()->Show(m_station, *m_stations);
    else
        BasicInfo()->SetStationNumber(m_station);
}

void CVxSpector::RefreshPeripheral()
{
    if (m_stations)
        Peripheral()->Show(m_station, *m_stations);
    else
        Peripheral()->SetStationNumber(m_station);
}

void CVxSpector::AttachStationScreen()
{
    if (!m_stations || m_station < 0)
        return;
    DosScreenWidget* screen = m_stations->GetScreenWidget(m_station);
    CDosScreen* cells = m_stations->GetScreen(m_station);
    // Window and screen copy are needed together; if either is missing the frame stays empty and
    // nothing is recorded as attached.
    if (!screen || !cells)
        return;
    m_attached = screen;
    m_attachedStation = m_station;
    screen->setParent(m_frame);
    m_frame->layout()->addWidget(screen);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    screen->show();
    cells->SetActive(1);
    update();
}

void CVxSpector::DetachStationScreen()
{
    // Null when nothing is attached or when the window was deleted with its station; there is
    // nothing to hand back then.
    DosScreenWidget* screen = m_attached.data();
    m_attached.clear();
    if (!screen)
        return;
    // The window still lives, so its station does too: hand it back.
    if (m_stations && m_stations->GetScreenWidget(m_attachedStation) == screen) {
        // Reached only if the station still has this very window, so the copy of a station object
        // created since is not switched off.
        if (CDosScreen* cells = m_stations->GetScreen(m_attachedStation))
            cells->SetActive(0);
    }
    m_frame->layout()->removeWidget(screen);
    screen->hide();
    // Without a parent the window no longer dies with the frame and is left to its station.
    screen->setParent(nullptr);
    update();
}

void CVxSpector::OnSplitterMoved(int position)
{
    // Keeps the left pane within the allowed range around 250 pixels; the right pane gets what
    // remains after the handle.
    const int limited = std::clamp(position, kSplitterStart - kSplitterRange, kSplitterStart + kSplitterRange);
    if (limited != position)
        m_splitter->setSizes({limited, m_splitter->width() - limited - m_splitter->handleWidth()});
}

void CVxSpector::OnClose()
{
    // Detaching needs the station source to switch the screen copy off, so the source is dropped
    // afterwards. Later calls then work without one.
    DetachStationScreen();
    m_stations = nullptr;
}

DosScreenWidget* CVxSpector::AttachedScreen() const
{
    return m_attached.data();
}
