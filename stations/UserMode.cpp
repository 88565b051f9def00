/*
 * Holds the state that the modes share and gives the optional operations neutral defaults, so a
 * mode overrides just those it supports. The setters of display type and code page store the value
 * and mark it dirty; the next Draw with a link sends it. Layout bookkeeping adds up several change
 * counts, which BeginIntakeTransaction prepares before the mode's own transaction starts.
 */
#include "stations/UserMode.h"

#include "orderdb/BackupDB.h"
#include "stations/VX7100.h"
#include "stations/VX7Socket.h"

#include <array>

namespace {

struct Grid {
    int columns;
    int rows;
};

// One row more than the controller shows, but for 106 x 31: the layouts
// keep row 0 for the title and the last row free.
constexpr std::array<Grid, 6> kGrids = {{{40, 26}, {64, 26}, {80, 26}, {106, 31}, {129, 42}, {169, 52}}};

} // namespace

CUserMode::CUserMode() = default;

CUserMode::~CUserMode() = default;

bool CUserMode::SetItemPremodifier(const QString&, const QString&, const QStringList&, int)
{
    return true;
}

void CUserMode::SetHeldOrderCount(int) {}

void CUserMode::UpdatePreparationTimes(const QString&, CBackupDB*) {}

void CUserMode::OnPrepStationEvent(int, COrder*, CItem*, int) {}

void CUserMode::OnMirrorAction(int, int, const QString&, const QString&, COrder*, int) {}

void CUserMode::SetOrderIcon(const QString&, int) {}

// This default leaves the header row unused, so without an override its columns have to arrive
// through the setters.
int CUserMode::AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow&)
{
    return AddOrder(orderId, orderType);
}

bool CUserMode::SetOrderParked(const QString&, bool)
{
    return false;
}

bool CUserMode::SetOrderType(const QString&, const QString&, int)
{
    return true;
}

bool CUserMode::ExpoMarkItem(COrder*, CItem*)
{
    return true;
}

void CUserMode::ExpoUnmarkOrder(COrder*, int) {}

void CUserMode::ExpoRestoreOrder(COrder*, int) {}

void CUserMode::BeginTransaction(const QString&) {}

// Adds the counts up: 3 notes, 10 list changes and a served stamp of 2 give 15. Without a database
// the stamp counts as 0.
uint64_t CUserMode::GetChangeNumber() const
{
    const CBackupDB* database = m_database;
    const uint32_t served = database ? database->GetServedStamp(GetStationNumber()) : 0;
    return m_layoutDue.Count() + GetListChanges() + served;
}

void CUserMode::BeginIntakeTransaction(const QString& orderId, bool skipsUnchanged)
{
    // Must come first: BeginTransaction is virtual, and an override should already find the layout
    // state begun.
    m_layoutDue.Begin(skipsUnchanged);
    BeginTransaction(orderId);
}

void CUserMode::PassNewOrderBy(const QString&, const QString&, int) {}

void CUserMode::SetPrinterFastMode(bool) {}

bool CUserMode::ReservedOperation(int, int, int, int)
{
    return true;
}

void CUserMode::OnEvent45(int, int) {}

void CUserMode::ExpoMarkOrder(COrder*, int) {}

int CUserMode::GetPageOrderIds(int, QStringList& ids)
{
    // Emptied so that ids left from an earlier call are not taken for this page.
    ids.clear();
    return 0;
}

int CUserMode::CountOrdersAfterPage(int)
{
    return 0;
}

int CUserMode::CountOrdersBeforePage(int)
{
    return 0;
}

int CUserMode::LookupOrderLine(int, int, int, QString*, QString*)
{
    return -1;
}

QRect CUserMode::GetViewRect(int)
{
    return {};
}

QRect CUserMode::GetUserRect(int)
{
    return {};
}

QRect CUserMode::GetUserArea(int)
{
    return {};
}

QRect CUserMode::GetTitleArea()
{
    return {};
}

std::array<QRect, 4> CUserMode::GetFooterFields(int)
{
    return {};
}

QRect CUserMode::GetUserLabelArea(int)
{
    return {};
}

QRect CUserMode::GetOrderArea(int)
{
    return {};
}

bool CUserMode::FindOrderPanelCell(int, int, int, int&, int&)
{
    return false;
}

void CUserMode::SetDatabase(CBackupDB* database)
{
    m_database = database;
}

void CUserMode::SetDevice(CVX7100* device)
{
    m_device = device;
}

int CUserMode::GetStationNumber() const
{
    return m_device ? m_device->GetStationNumber() : -1;
}

int CUserMode::SetDisplayType(int index)
{
    // The exchange stores the value and yields the old one in a single step, so setting the same
    // type again sends nothing. The flag follows the value, so a pass that sees the flag also sees
    // the new type.
    if (m_displayType.exchange(index) != index)
        m_screenModeDirty = true;
    return index;
}

int CUserMode::SetCodePage(int type)
{
    if (m_codePage.exchange(type) != type)
        m_codePageDirty = true;
    return type;
}

void CUserMode::LoadKeyTables()
{
    m_keyTables.SetBumpBarTables(CVX7Keyboard::LoadBumpBarTables());
}

bool CUserMode::GetScreenGrid(int displayType, int& columns, int& rows)
{
    // Guards the table access: index 5 gives 169 x 52, while -1 and 6 fail.
    if (displayType < 0 || displayType >= int(kGrids.size()))
        return false;
    columns = kGrids[displayType].columns;
    rows = kGrids[displayType].rows;
    return true;
}

QRect CUserMode::GetScreenArea() const
{
    int columns = 0;
    int rows = 0;
    if (!GetScreenGrid(GetDisplayType(), columns, rows))
        return {};
    // Built from two inclusive corners: type 2, with 80 x 26 cells, gives right() 79 and bottom()
    // 25.
    return QRect(QPoint(0, 0), QPoint(columns - 1, rows - 1));
}

bool CUserMode::Draw(CVX7Socket* link)
{
    // Returns before touching the flags, so pending changes wait for a pass with a link.
    if (!link)
        return true;
    // Cleared before the type is read: a change arriving during the send sets the flag again and
    // goes out at the next pass.
    if (m_screenModeDirty.exchange(false)) {
        link->SetScreenMode(m_displayType);
        link->SendCommand24();
        // The code page goes with every screen mode; a pending change is
        // sent with it, not twice.
        m_codePageDirty = false;
        SendCodePage(*link);
    }
    if (m_codePageDirty.exchange(false))
        SendCodePage(*link);
    return true;
}

void CUserMode::SendCodePage(CVX7Socket& link)
{
    link.SetCodePage(m_codePage);
}
