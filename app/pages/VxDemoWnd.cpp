/*
 * Ties the station list, the preview and the settings file together. The current list entry is the
 * one record of which station is being edited; each change is written to the settings first, and
 * the preview is then loaded again from them. A click in the preview arrives as a window message,
 * is turned into an element by the hit test and opens the popup, which calls back here to save.
 * The library must be set before the settings sheet or the popup can open.
 */
#include "app/pages/VxDemoWnd.h"

#include "app/LibraryCalls.h"
#include "app/pages/DemoPreview.h"
#include "app/pages/ElementAttributes.h"
#include "screen/DosScreenWidget.h"

#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "platform/WindowMessage.h"

#include <QApplication>
#include <QCursor>

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <QScopeGuard>

#include <algorithm>

namespace {

const QString kEntryPrefix = QStringLiteral("VX#");
constexpr int SplitterId = 1003;

QString text(LanguageTextId id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

} // namespace

CVxDemoWnd::CVxDemoWnd(QWidget* parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_useDefault(new QPushButton(text(30601), this))
    , m_change(new QPushButton(text(30602), this))
    , m_preview(std::make_unique<CDemoPreview>(this))
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_useDefault);
    buttons->addWidget(m_change);
    // The preview tells its parent of a click: this side passes it on.
    auto* rightSide = new QWidget;
    // Adding the preview to this layout makes rightSide its parent, so its messages arrive there.
    // Without the filter a click would end at a plain QWidget and never open the popup.
    rightSide->installEventFilter(this);
    auto* right = new QVBoxLayout(rightSide);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(m_preview->Widget(), 1);
    right->addLayout(buttons);
    // The list keeps its width when the page grows; only the splitter moves it.
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QString::number(SplitterId));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_list);
    m_splitter->addWidget(rightSide);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kSplitterStart, 3 * kSplitterStart});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_splitter);
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this](int position, int) { GuardedCall("designer splitter", [&] { OnSplitterMoved(position); }); });
    connect(m_useDefault, &QPushButton::clicked, this,
            [this] { GuardedCall("Use Default Setting", [this] { OnUseDefaultSetting(); }); });
    connect(m_change, &QPushButton::clicked, this,
            [this] { GuardedCall("Change Setting", [this] { OnChangeSetting(); }); });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this] { GuardedCall("Change Setting", [this] { OnChangeSetting(); }); });
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this] { GuardedCall("Station selected", [this] { OnStationSelected(); }); });
    FillStationList();
    // Done after the signals are connected, so that selecting the Default entry also loads the
    // first preview.
    m_list->setCurrentRow(0);
}

// Defined here, where CDemoPreview is a complete type, because the unique_ptr has to delete it.
CVxDemoWnd::~CVxDemoWnd() = default;

void CVxDemoWnd::OnSplitterMoved(int position)
{
    // The list may be 120 to 320 pixels wide. With a page 1000 wide and a handle of 5, a drag to
    // 400 is set back to 320 for the list and 675 for the right side.
    const int limited = std::clamp(position, kSplitterStart - kSplitterRange, kSplitterStart + kSplitterRange);
    if (limited != position)
        m_splitter->setSizes({limited, m_splitter->width() - limited - m_splitter->handleWidth()});
}

void CVxDemoWnd::OnStationSelected()
{
    m_preview->Load(GetSelectedStation());
}

QString CVxDemoWnd::FormatStationEntry(int station, const QString& address, const QString& port)
{
    // An address of one character or less is no address.
    if (address.trimmed().size() <= 1)
        return kEntryPrefix + QStringLiteral("%1:").arg(station);
    // Address and port are filled in by one call, so a percent sign in the address is not taken
    // for the port's place marker.
    return kEntryPrefix + QStringLiteral("%1:  %2:%3").arg(station).arg(address, port);
}

// The Default entry takes row 0, so station n stands on row n + 1; SelectStation() and
// OnChangeSetting() count on this. The old entries go and the selection with them, so a caller has
// to select again.
void CVxDemoWnd::FillStationList()
{
    CVXSetting::StationTexts addresses;
    CVXSetting::StationTexts ports;
    CVXSetting::LoadStationAddresses(addresses, ports, nullptr, nullptr);
    m_list->clear();
    const QStyle* look = style();
    auto* entry = new QListWidgetItem(look->standardIcon(QStyle::SP_DirHomeIcon), text(30650), m_list);
    entry->setData(Qt::UserRole, kDefaultEntryStation);
    for (int station = 0; station < CVXSetting::kStationCount; ++station) {
        entry = new QListWidgetItem(look->standardIcon(QStyle::SP_ComputerIcon),
                                    FormatStationEntry(station, addresses[station], ports[station]), m_list);
        entry->setData(Qt::UserRole, station);
    }
}

int CVxDemoWnd::GetSelectedStation() const
{
    const QListWidgetItem* entry = m_list->currentItem();
    // No entry and the Default entry both give -1, so callers need only test for a negative
    // station.
    return entry ? entry->data(Qt::UserRole).toInt() : kDefaultEntryStation;
}

void CVxDemoWnd::SelectStation(int station)
{
    // Station -1 selects row 0, the Default entry, and station 5 selects row 6.
    m_list->setCurrentRow(station + 1);
}

// Reads the address back from the entry's text, not from the settings, so it gives what the list
// shows. The two outputs are written only on success.
bool CVxDemoWnd::GetSelectedStationAddress(QString& address, int& port) const
{
    const QListWidgetItem* entry = m_list->currentItem();
    if (!entry || entry->data(Qt::UserRole).toInt() < 0)
        return false;
    // Past "VX#<number>:" comes "address:port", when there is an address.
    const QString entryText = entry->text();
    // For "VX#5:  host:8888" the first colon ends the station number, the rest is "host:8888", and
    // its colon at index 4 parts the address from port 8888. "VX#12:" leaves an empty rest.
    const QString rest = entryText.mid(entryText.indexOf(QLatin1Char(':')) + 1).trimmed();
    const int colon = rest.indexOf(QLatin1Char(':'));
    if (rest.isEmpty() || colon < 0)
        return false;
    bool ok = false;
    const int number = rest.mid(colon + 1).trimmed().toInt(&ok);
    if (!ok)
        return false;
    address = rest.left(colon).trimmed();
    port = number;
    return true;
}

void CVxDemoWnd::OnUseDefaultSetting()
{
    const int station = GetSelectedStation();
    // The Default entry is itself the source of the settings, so there is nothing to reset.
    if (station < 0)
        return;
    // Every own setting of the station is lost: ask first.
    if (!IPrompts::current().Confirm(
            QStringLiteral("Do you want to reset station %1 to the Default settings?").arg(station),
            QStringLiteral("Question")))
        return;
    CVXSetting::ResetStationToDefault(station);
    // The reset changed the settings only; the preview shows it after loading the station again.
    OnStationSelected();
}

void CVxDemoWnd::OnChangeSetting()
{
    if (!m_library)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so each one set must be taken off again; the guard does this
    // on every way out, also when an exception passes through.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const int station = GetSelectedStation();
    int oldUserMode = 0;
    int oldSplitScreen = 0;
    // Only the answer 1 counts as a saved change. The library hands back the user mode from before
    // the change, which is compared with the stored one at the end.
    if (m_library->ChangeKsNormalSetting(station, &oldUserMode, &oldSplitScreen) != 1)
        return;
    OnStationSelected();
    // The Default entry's text holds no address, and no notice is sent for it.
    if (station < 0)
        return;

    CVXSetting::StationTexts addresses;
    CVXSetting::StationTexts ports;
    CVXSetting::LoadStationAddresses(addresses, ports, nullptr, nullptr);
    const QString entryText = FormatStationEntry(station, addresses[station], ports[station]);
    QListWidgetItem* entry = m_list->item(station + 1);
    // The texts are compared so that the notice goes out only when the address or port really
    // changed, not after each saved sheet.
    if (entry && entry->text() != entryText) {
        entry->setText(entryText);
        Notify(WM_KDS_STATION_LIST_CHANGED, 0, 0);
    }
    CVXSetting setting;
    // The sheet wrote to the settings, so the new user mode has to be read from there.
    setting.Load(station, SettingUserIndex::A, nullptr, true);
    if (setting.GetUserMode() != oldUserMode)
        Notify(WM_KDS_USER_MODE_CHANGED, station, setting.GetUserMode());
}

void CVxDemoWnd::Notify(int message, int wParam, int lParam)
{
    // The pointer turns null when its target is deleted, and notices then go to the top-level
    // window.
    QObject* target = m_messageWindow ? m_messageWindow.data() : window();
    CWindowMessage notice(message, wParam, lParam);
    // sendEvent() delivers before it returns and does not take ownership, so the notice can live
    // on the stack. Posting it would need one from the heap.
    QCoreApplication::sendEvent(target, &notice);
}

bool CVxDemoWnd::eventFilter(QObject* watched, QEvent* event)
{
    // Hands a message meant for the right side to this window's own handler. The result is true,
    // which ends its delivery; other events pass through untouched.
    if (event->type() == CWindowMessage::Type() && watched != this)
        return CVxDemoWnd::event(event);
    return QWidget::eventFilter(watched, event);
}

bool CVxDemoWnd::event(QEvent* event)
{
    if (event->type() != CWindowMessage::Type())
        return QWidget::event(event);
    const auto& message = static_cast<const CWindowMessage&>(*event);
    if (message.Message() == WM_KDS_SCREEN_CELL_CLICKED) {
        GuardedCall("preview right-click",
                    [&] { OnScreenRightClick(int(message.WParam()), int(message.LParam())); });
    }
    // Every window message counts as handled, also one that is no cell click.
    return true;
}

int CVxDemoWnd::HitTest(int column, int row, int user)
{
    // The tester holds just a reference to the device, so making one for each call costs next to
    // nothing and always uses the present preview.
    return CElementHitTest(m_preview->Device()).HitTest(column, row, user);
}

CElementHitTest::Hit CVxDemoWnd::HitTestUsers(int column, int row)
{
    return CElementHitTest(m_preview->Device()).HitTestUsers(column, row);
}

void CVxDemoWnd::OnScreenRightClick(int column, int row)
{
    const CElementHitTest::Hit hit = HitTestUsers(column, row);
    const DosScreenWidget* screen = m_preview->Widget();
    // A type of -1 passes this test and is stopped by the empty element name in
    // ShowAttributePopup().
    if (hit.type == ElementNone || !screen)
        return;
    // The popup opens at the clicked pixel, which the widget remembers; the cell numbers serve
    // only the hit test.
    ShowAttributePopup(screen->mapToGlobal(screen->GetClickPos()),
                       hit.user == 0 ? SettingUserIndex::A : SettingUserIndex::B, hit.type);
}

void CVxDemoWnd::ShowAttributePopup(const QPoint& globalPoint, SettingUserIndex user, int type)
{
    if (!m_library || CElementAttributes::ElementName(type).isEmpty())
        return;
    std::array<int, 3> values{};
    if (!CElementAttributes::Read(GetSelectedStation(), type, user, values))
        return;
    // Made at the first use and then reused, so each value below must be set anew on every
    // opening.
    if (!m_popup)
        m_popup = new CAttrView(this, *m_library);
    m_popup->SetOwner(this);
    m_popup->move(globalPoint);
    m_popup->SetElementType(type);
    m_popup->SetUser(user);
    m_popup->SetAttr1(values[0]);
    // Elements other than the timer have one colour. The -1 overwrites what an earlier timer popup
    // may have left in the second and third place.
    m_popup->SetAttr2(type == ElementOrderTimer ? values[1] : -1);
    m_popup->SetAttr3(type == ElementOrderTimer ? values[2] : -1);
    m_popup->SetCaption(CElementAttributes::ElementName(type));
    m_popup->show();
    m_popup->raise();
    m_popup->activateWindow();
    m_popup->setFocus();
}

void CVxDemoWnd::HideAttributePopup()
{
    if (m_popup)
        m_popup->hide();
}

void CVxDemoWnd::SaveElementAttribute()
{
    if (!m_popup)
        return;
    // Element and user come from the popup, the station from the list as it stands now.
    const int type = m_popup->GetElementType();
    const std::array<int, 3> values{m_popup->GetAttr1(), m_popup->GetAttr2(), m_popup->GetAttr3()};
    if (!CElementAttributes::Save(GetSelectedStation(), type, m_popup->GetUser(), values)) {
        IPrompts::current().Tell(QStringLiteral("The setting could not be saved."), QStringLiteral("Error"),
                                 IPrompts::Icon::Warning);
        return;
    }
    // The timer's colours show only as orders age.
    if (type != ElementOrderTimer)
        OnStationSelected();
}
