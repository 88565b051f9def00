/*
 * Splits one station between user A (index 0) and user B (index 1), who share the title, the
 * printer and the change record. An order can lie in both users' lists, with its items divided
 * between them, so header changes go to both users while an item change goes to the one user who
 * owns the item. BeginTransaction empties the change record, the calls after it fill the record,
 * and EndTransaction prints from it. Keys act on the focused user and a touch on the half that
 * accepts it. Layout divides the area below the title, and Draw sends both halves over one link.
 */
#include "stationusers/TwoUserMode.h"

#include "common/Clock.h"
#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "orders/Item.h"
#include "orders/ItemXml.h"
#include "orders/CondimentXml.h"
#include "orders/Order.h"
#include "stations/KeyCommand.h"
#include "stations/KeyboardStatus.h"
#include "stations/StationTypes.h"
#include "stations/VX7Socket.h"
#include "stationusers/UserActions.h"
#include "stationusers/UserViewQueries.h"

namespace {

constexpr auto UsersDrawPause = std::chrono::milliseconds(5);

// A screen size index as a share of the split dimension.
bool shareOf(int sizeIndex, int& numerator, int& denominator)
{
    // Numerator and denominator by index: 0 is one half, 2 is two thirds, 4 is three quarters. An
    // index outside 0 to 4 leaves both outputs untouched, so the caller has to supply a share of
    // its own.
    static constexpr int kShares[5][2] = {{1, 2}, {1, 3}, {2, 3}, {1, 4}, {3, 4}};
    if (sizeIndex < 0 || sizeIndex > 4)
        return false;
    numerator = kShares[sizeIndex][0];
    denominator = kShares[sizeIndex][1];
    return true;
}

// Tells a decided screen from an undecided one. Any other number, such as -1, lets ScreenOf and
// AddItem go on to their next source.
bool isUserScreen(int screen)
{
    return screen == 0 || screen == 1;
}

// Separator lines are dropped on the way in, so only the other items count.
bool hasShownItem(const COrder& order)
{
    for (int i = 0; i < order.GetItemCount(); ++i) {
        if (const CItem* item = order.GetItemAt(i); item && !item->IsSeparatorLine())
            return true;
    }
    return false;
}

} // namespace

CTwoUserMode::CTwoUserMode()
{
    m_userA.Attach(0, true, false, this);
    m_userA.SetUserIndex(0);
    m_userB.Attach(1, false, false, this);
    m_userB.SetUserIndex(1);
}

CTwoUserMode::~CTwoUserMode() = default;

// ---- Which user ----------------------------------------------------------

void CTwoUserMode::SetFocus(int index)
{
    // The index and the two users' own focus flags have to change together. The other user is
    // cleared first, so the two are not both marked as focused in between.
    m_focus = index;
    GetOtherUser(index).SetFocused(false);
    GetUser(index).SetFocused(true);
}

void CTwoUserMode::RedrawBoth(int index)
{
    GetOtherUser(index).RedrawAll();
    GetUser(index).RedrawAll();
}

int CTwoUserMode::GetItemOwner(const QString& orderId, const QString& itemId)
{
    // User A is asked first and wins if both hold the item. An item that neither holds gives -1,
    // which Owner turns into a null pointer that its callers must test.
    if (m_userA.HasItem(orderId, itemId))
        return 0;
    return m_userB.HasItem(orderId, itemId) ? 1 : -1;
}

CKDSUser* CTwoUserMode::Owner(const QString& orderId, const QString& itemId)
{
    const int owner = GetItemOwner(orderId, itemId);
    return owner < 0 ? nullptr : &GetUser(owner);
}

COrders* CTwoUserMode::GetOrderHolder(const QString& orderId, int* index)
{
    // Looks at the main lists alone; a parked order gives null and index -1. When both users hold
    // the order the answer is A's list, so it shows just A's share of the items.
    for (int i = 0; i < 2; ++i) {
        if (GetUser(i).IsInMainList(orderId)) {
            if (index)
                *index = i;
            return &GetUser(i).GetView().GetMainOrders();
        }
    }
    if (index)
        *index = -1;
    return nullptr;
}

int CTwoUserMode::ScreenOf(int givenScreen, const QString& category, const QString& name)
{
    // Three sources in falling priority: the screen given with the item, the database's screen for
    // the item, then the one for its category. The category's answer is returned unchecked, so
    // callers must still test it. For example, given 5, item screen -1 and category screen 1, the
    // result is 1.
    if (isUserScreen(givenScreen))
        return givenScreen;
    CBackupDB* db = GetDatabase();
    if (!db)
        return -1;
    const int itemScreen = db->GetItemScreen(category, name);
    return isUserScreen(itemScreen) ? itemScreen : db->GetCategoryScreen(category);
}

bool CTwoUserMode::ChangeItem(const QString& orderId, const QString& itemId,
                              const std::function<bool(CKDSUser&)>& change)
{
    CKDSUser* owner = Owner(orderId, itemId);
    if (!owner || !change(*owner))
        return false;
    // Recorded after the change and from the owner's own list, so the record is made against the
    // item as it now stands. A setter that answers false leaves no record.
    m_changes.RecordItem(orderId, itemId, owner->GetView().GetMainOrders());
    return true;
}

bool CTwoUserMode::ChangeHeader(const QString& orderId, const std::function<int(CKDSUser&)>& change)
{
    COrders* changed = nullptr;
    for (int i = 0; i < 2; ++i) {
        // Both users are asked even after the first reports a change, as each may hold a part of
        // the order. Just the answer 1 counts as changed. If both changed, B's list is the one
        // recorded, being the last.
        if (change(GetUser(i)) == 1)
            changed = &GetUser(i).GetView().GetMainOrders();
    }
    if (changed)
        m_changes.RecordOrder(orderId, *changed);
    // True even when neither user changed anything, so callers cannot learn from it whether the
    // order was found.
    return true;
}

// ---- Order actions -------------------------------------------------------

void CTwoUserMode::OnPictureClosed()
{
    m_userA.ClosePicture();
    m_userB.ClosePicture();
}

bool CTwoUserMode::SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines,
                                      int value)
{
    // The lambda captures the arguments by reference, which holds because ChangeItem runs it
    // before returning. It must not be stored for later.
    return ChangeItem(orderId, itemId, [&](CKDSUser& owner) {
        return owner.SetItemPremodifier(GetDatabase(), GetStationNumber(), orderId, itemId, lines, value != 0);
    });
}

bool CTwoUserMode::SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value)
{
    return ChangeItem(orderId, itemId, [&](CKDSUser& owner) {
        return owner.SetItemQuantity(GetDatabase(), GetStationNumber(), orderId, itemId, quantity, value != 0);
    });
}

bool CTwoUserMode::SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value)
{
    return ChangeItem(orderId, itemId, [&](CKDSUser& owner) {
        return owner.SetItemName(GetDatabase(), GetStationNumber(), orderId, itemId, name, value != 0);
    });
}

bool CTwoUserMode::SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value)
{
    return ChangeItem(orderId, itemId, [&](CKDSUser& owner) {
        return owner.SetItemColor(GetDatabase(), GetStationNumber(), orderId, itemId, attribute, value != 0);
    });
}

void CTwoUserMode::SetHeldOrderCount(int count)
{
    Unfocused().SetHeldOrderCount(count);
    GetFocusedUser().SetHeldOrderCount(count);
}

void CTwoUserMode::UpdatePreparationTimes(const QString& orderId, CBackupDB* database)
{
    m_userA.UpdatePreparationTimes(orderId, database);
    m_userB.UpdatePreparationTimes(orderId, database);
}

void CTwoUserMode::OnPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code)
{
    // The null test has to come first, since the cases below read the order's ID. Events that
    // ApplyExpoEvent handles stop here; the parking events are left for the switch.
    if (!order || UserActions::ApplyExpoEvent(*this, sourceStation, order, item, code))
        return;
    CVX7100* device = GetDevice();
    CBackupDB* db = GetDatabase();
    const int station = GetStationNumber();
    switch (code) {
    case PrepOrderParked: GetFocusedUser().ParkOrder(device, db, station, order->GetID(), false); break;
    case PrepOrderUnparked:
        // Parking goes to the focused user, but either user's parked list may hold the order by
        // now, because the focus can have moved since. So both are asked to release it.
        m_userA.UnparkOrder(device, db, station, order->GetID(), false);
        m_userB.UnparkOrder(device, db, station, order->GetID(), false);
        break;
    case PrepParkedOrderBumped:
        m_userA.ExpoMarkParkedOrder(db, station, order);
        m_userB.ExpoMarkParkedOrder(db, station, order);
        break;
    default: break;
    }
}

void CTwoUserMode::OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                                  int)
{
    // A peer's action names the user it was taken by; without one it has no place here.
    if (!order || user == -1)
        return;
    UserActions::RepeatMirrorAction(*this, GetUser(user), m_printer, code, orderId, itemId, false);
}

void CTwoUserMode::SetOrderIcon(const QString& orderId, int icon)
{
    Unfocused().SetOrderIcon(GetDatabase(), GetStationNumber(), orderId, icon);
    GetFocusedUser().SetOrderIcon(GetDatabase(), GetStationNumber(), orderId, icon);
}

bool CTwoUserMode::SetOrderParked(const QString& orderId, bool parked)
{
    // Both users are asked, since either may hold a part of the order. The answer is true whatever
    // they did.
    for (CKDSUser* user : {&Unfocused(), &GetFocusedUser()}) {
        if (parked)
            user->ParkOrder(GetDevice(), GetDatabase(), GetStationNumber(), orderId, true);
        else
            user->UnparkOrder(GetDevice(), GetDatabase(), GetStationNumber(), orderId, false);
    }
    return true;
}

int CTwoUserMode::GetOrderPendingQty(const QString& orderId)
{
    // A user that does not hold the order answers -1; that is no quantity.
    const int a = m_userA.GetOrderPendingQty(orderId);
    const int b = m_userB.GetOrderPendingQty(orderId);
    if (a < 0 && b < 0)
        return -1;
    // The floor of 0 keeps a user without the order from lowering the sum: 3 from A and -1 from B
    // give 3, not 2. The case of two negatives has already left with -1.
    return std::max(a, 0) + std::max(b, 0);
}

int CTwoUserMode::GetOrderItemCount(const QString& orderId)
{
    return m_userA.GetOrderItemCount(orderId) + m_userB.GetOrderItemCount(orderId);
}

int CTwoUserMode::GetPendingQtyTotal()
{
    return m_userA.GetPendingQtyTotal() + m_userB.GetPendingQtyTotal();
}

int CTwoUserMode::GetOrderCount()
{
    // Counts per user, so an order divided between A and B counts twice: main lists of 3 and 2
    // give 5, even if one order is in both. Parked orders are not in these lists.
    return m_userA.GetView().GetMainOrders().GetCount() + m_userB.GetView().GetMainOrders().GetCount();
}

bool CTwoUserMode::SetOrderType(const QString& orderId, const QString& orderType, int value)
{
    return ChangeHeader(orderId, [&](CKDSUser& user) {
        return user.SetOrderType(GetDatabase(), GetStationNumber(), orderId, orderType, value != 0);
    });
}

void CTwoUserMode::UpdateOrderMessages(const QString& orderId, const QStringList& lines)
{
    ChangeHeader(orderId, [&](CKDSUser& user) {
        return user.UpdateOrderMessages(GetDatabase(), GetStationNumber(), orderId, lines);
    });
}

bool CTwoUserMode::SetUserInfo(const QString& orderId, const QString& text, int value)
{
    return ChangeHeader(orderId, [&](CKDSUser& user) {
        return user.SetUserInfo(GetDatabase(), GetStationNumber(), orderId, text, value != 0);
    });
}

bool CTwoUserMode::SetTable(const QString& orderId, const QString& text, int value)
{
    return ChangeHeader(orderId, [&](CKDSUser& user) {
        return user.SetTable(GetDatabase(), GetStationNumber(), orderId, text, value != 0);
    });
}

bool CTwoUserMode::SetServerName(const QString& orderId, const QString& text, int value)
{
    return ChangeHeader(orderId, [&](CKDSUser& user) {
        return user.SetServerName(GetDatabase(), GetStationNumber(), orderId, text, value != 0);
    });
}

bool CTwoUserMode::SetTerminal(const QString& orderId, const QString& text)
{
    return ChangeHeader(
        orderId, [&](CKDSUser& user) { return user.SetTerminal(GetDatabase(), GetStationNumber(), orderId, text); });
}

bool CTwoUserMode::SetDestination(const QString& orderId, const QString& text, int value)
{
    return ChangeHeader(orderId, [&](CKDSUser& user) {
        return user.SetDestination(GetDatabase(), GetStationNumber(), orderId, text, value != 0);
    });
}

void CTwoUserMode::SetOrderMessages(const QString& orderId, const QStringList& lines)
{
    // Goes straight to the users, not through ChangeHeader as UpdateOrderMessages does, so nothing
    // is added to the change record.
    m_userA.SetOrderMessages(GetDatabase(), GetStationNumber(), orderId, lines);
    m_userB.SetOrderMessages(GetDatabase(), GetStationNumber(), orderId, lines);
}

void CTwoUserMode::SetOrderStatus(const QString& orderId, int status)
{
    m_userA.SetOrderStatus(GetDatabase(), GetStationNumber(), orderId, status);
    m_userB.SetOrderStatus(GetDatabase(), GetStationNumber(), orderId, status);
}

bool CTwoUserMode::ExpoMarkItem(COrder* order, CItem* item)
{
    // Stops at the first user who marks the item, so one event is not applied twice. Marking a
    // whole order, below, goes to both users because each may hold a part of it.
    if (m_userA.ExpoMarkItem(GetDatabase(), GetStationNumber(), order, item))
        return true;
    return m_userB.ExpoMarkItem(GetDatabase(), GetStationNumber(), order, item);
}

void CTwoUserMode::ExpoMarkOrder(COrder* order, int)
{
    m_userA.ExpoMarkOrder(GetDatabase(), GetStationNumber(), order);
    m_userB.ExpoMarkOrder(GetDatabase(), GetStationNumber(), order);
}

void CTwoUserMode::ExpoUnmarkOrder(COrder* order, int)
{
    m_userA.ExpoUnmarkOrder(GetDatabase(), GetStationNumber(), order);
    m_userB.ExpoUnmarkOrder(GetDatabase(), GetStationNumber(), order);
}

void CTwoUserMode::ExpoRestoreOrder(COrder* order, int)
{
    m_userA.ExpoRestoreOrder(GetDatabase(), GetStationNumber(), order);
    m_userB.ExpoRestoreOrder(GetDatabase(), GetStationNumber(), order);
}

void CTwoUserMode::RemoveOrderIfEmpty(const QString& orderId)
{
    m_userA.RemoveOrderIfEmpty(GetDatabase(), GetStationNumber(), orderId);
    m_userB.RemoveOrderIfEmpty(GetDatabase(), GetStationNumber(), orderId);
}

std::unique_ptr<COrder> CTwoUserMode::RemoveOrder(const QString& orderId)
{
    // Taken from both users before anything is decided, so no half stays behind on the screen. If
    // A had none, B's answer is returned as it is, null included.
    std::unique_ptr<COrder> a = m_userA.RemoveOrder(GetDatabase(), GetStationNumber(), orderId);
    std::unique_ptr<COrder> b = m_userB.RemoveOrder(GetDatabase(), GetStationNumber(), orderId);
    if (!a)
        return b;
    // The order leaves whole: B's items travel with A's.
    if (b) {
        // Detach hands over elements of a base type. The cast relies on an order's item list
        // holding CItem objects, and release passes ownership straight into the new pointer. B's
        // emptied order, with its header, is destroyed on return.
        for (auto& element : b->GetItems().Detach())
            a->GetItems().AppendLine(std::unique_ptr<CItem>(static_cast<CItem*>(element.release())));
    }
    return a;
}

void CTwoUserMode::BeginTransaction(const QString& orderId)
{
    // Cleared at the start as well as after printing, so nothing recorded outside a transaction
    // reaches this action's ticket.
    m_changes.Clear();
    m_userB.BeginTransaction();
    m_userA.BeginTransaction();
    // Asked before the action changes anything: true for an order already in a main list, false
    // for one that is new or merely parked.
    m_changes.SetPending(m_userA.IsInMainList(orderId) || m_userB.IsInMainList(orderId));
}

void CTwoUserMode::PassNewOrderBy(const QString& orderId, const QString& orderType, int orderStatus)
{
    for (CKDSUser* user : {&m_userA, &m_userB})
        user->PassNewOrderBy(orderId, orderType, orderStatus, m_options.beepPitch);
}

void CTwoUserMode::EndTransaction()
{
    // The tickets are printed while both users' transactions are still open; keep this ahead of
    // the two calls below.
    PrintChanges();
    m_userA.EndTransaction();
    m_userB.EndTransaction();
}

void CTwoUserMode::PrintChanges()
{
    if (m_printer.GetPrintTime() == 0)
        CKDSUser::PrintChangedOrders(GetDatabase(), &m_printer, &m_changes, &m_userA, &m_userB);
    // Cleared even when the print time is not 0 and nothing was printed, so changes do not pile up
    // from one action to the next.
    m_changes.Clear();
}

int CTwoUserMode::AddOrder(const QString& orderId, const QString& orderType)
{
    return AddUserOrders(orderId, orderType, nullptr);
}

int CTwoUserMode::AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow& header)
{
    return AddUserOrders(orderId, orderType, &header);
}

int CTwoUserMode::AddUserOrders(const QString& orderId, const QString& orderType, const OrderHeaderRow* header)
{
    // Both users get the order, because its items are not known yet and AddItem decides later
    // whose they are. RemoveOrderIfEmpty can then drop the copy of a user who received none. The
    // users' answers are not looked at; the result is 1.
    for (CKDSUser* user : {&m_userA, &m_userB})
        user->AddOrder(GetDatabase(), GetStationNumber(), &m_changes, m_options.beepPitch, orderId, orderType,
                       header);
    return 1;
}

bool CTwoUserMode::DeleteOrder(const QString& orderId, int first, int second)
{
    bool deleted = false;
    // The loop does not stop at the first success, or the other user's part of the order would
    // stay on the screen. One answer of 1 is enough for true.
    for (CKDSUser* user : {&m_userA, &m_userB}) {
        if (user->DeleteOrder(GetDatabase(), GetStationNumber(), &m_changes, orderId, first != 0, second != 0) == 1)
            deleted = true;
    }
    return deleted;
}

int CTwoUserMode::AddItem(CItemXml* item, int value)
{
    if (!item)
        return -1;
    // SecondaryStation serves as the given screen here, so a value of 0 or 1 goes ahead of the
    // database.
    int screen = ScreenOf(item->SecondaryStation, item->Category, item->Name);
    // Main lists are asked before parked ones: if A has the order parked and B shows it, an item
    // without a screen goes to B. If nobody has the order, the item is refused with -1.
    if (!isUserScreen(screen)) {
        // The user holding the order, its parked list too: an order that
        // came parked must not lose its items.
        if (m_userA.IsInMainList(item->OrderID))
            screen = 0;
        else if (m_userB.IsInMainList(item->OrderID))
            screen = 1;
        else if (m_userA.IsParked(item->OrderID))
            screen = 0;
        else if (m_userB.IsParked(item->OrderID))
            screen = 1;
        else
            return -1;
    }
    return GetUser(screen).AddItem(GetDatabase(), GetStationNumber(), &m_changes, item, value != 0) >= 0 ? 1 : -1;
}

bool CTwoUserMode::ReceiveOrder(std::unique_ptr<COrder>& order)
{
    // Neither user would keep it: refused before anything is taken apart.
    if (!order || !hasShownItem(*order))
        return false;
    // Each user gets an order of their own with the same header, and the items are then moved, not
    // copied, into one of the two.
    std::array<std::unique_ptr<COrder>, 2> copies;
    for (auto& copy : copies) {
        copy = std::make_unique<COrder>();
        copy->CopyHeader(order.get());
    }
    // From here on the caller's order is being emptied and cannot be handed back. It is reset
    // below, so the caller's pointer is null after this point even if the result is false.
    for (auto& element : order->GetItems().Detach()) {
        std::unique_ptr<CItem> item(static_cast<CItem*>(element.release()));
        if (item->IsSeparatorLine())
            continue;
        const int screen = ScreenOf(-1, item->GetCategory(), item->GetName());
        // An undecided screen falls to user A: with no database ScreenOf gives -1, and the item
        // goes into copy 0. AddItem differs, as it looks for the user holding the order.
        copies[screen == 1 ? 1 : 0]->GetItems().AppendLine(std::move(item));
    }
    order.reset();
    bool taken = false;
    for (int i = 0; i < 2; ++i) {
        // The call stands left of the || on purpose: the other way round, a true from user A would
        // skip user B's call and lose B's items. A copy without items is not handed over, so no
        // user shows an empty order.
        if (copies[size_t(i)]->GetItems().GetCount() > 0)
            taken = GetUser(i).ReceiveOrder(GetDatabase(), GetStationNumber(), std::move(copies[size_t(i)])) || taken;
    }
    return taken;
}

int CTwoUserMode::PassOrderText(const QString&, const QString&, int)
{
    return 1;
}

bool CTwoUserMode::HasItem(const QString& orderId, const QString& itemId)
{
    return m_userA.HasItem(orderId, itemId) || m_userB.HasItem(orderId, itemId);
}

bool CTwoUserMode::HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId)
{
    return m_userA.HasCondiment(orderId, itemId, condimentId) || m_userB.HasCondiment(orderId, itemId, condimentId);
}

void CTwoUserMode::VoidItem(const QString& orderId, const CItemXml& item)
{
    // An ID of -1 names no particular item, so the search by owner is used for other IDs. With a
    // real ID that nobody owns, nothing is voided.
    if (item.ID != QLatin1String("-1")) {
        if (CKDSUser* owner = Owner(orderId, item.ID))
            owner->VoidWholeItem(GetDatabase(), GetStationNumber(), &m_changes, &item, true);
        return;
    }
    // B is asked just when A voided nothing, so a single void does not take effect on both halves.
    if (m_userA.VoidItem(GetDatabase(), GetStationNumber(), &m_changes, &item, true) <= 0)
        m_userB.VoidItem(GetDatabase(), GetStationNumber(), &m_changes, &item, true);
}

bool CTwoUserMode::DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int)
{
    CKDSUser* owner = Owner(orderId, itemId);
    return owner && owner->DeleteItem(GetDatabase(), GetStationNumber(), &m_changes, orderId, itemId, QString(),
                                      first, second != 0);
}

bool CTwoUserMode::GetItemDetails(const QString& orderId, const QString& itemId, CItemXml& details)
{
    CKDSUser* owner = Owner(orderId, itemId);
    if (!owner)
        return false;
    // Fills in the quantity and leaves the other fields of details as the caller set them. A
    // quantity of 0 is reported as not found.
    details.Quantity = owner->GetItemDetails(orderId, itemId);
    return details.Quantity != 0;
}

bool CTwoUserMode::SetCondimentName(const QString& orderId, const QString& itemId, const QString& condimentId,
                                    const QString& name, int value)
{
    // Calls the owner directly, not through ChangeItem, so a new condiment name or colour adds
    // nothing to the change record. Adding and deleting a condiment do hand the record to the
    // user.
    CKDSUser* owner = Owner(orderId, itemId);
    return owner &&
           owner->SetCondimentName(GetDatabase(), GetStationNumber(), orderId, itemId, condimentId, name, value != 0);
}

bool CTwoUserMode::SetCondimentColor(const QString& orderId, const QString& itemId, const QString& condimentId,
                                     int attribute, int value)
{
    CKDSUser* owner = Owner(orderId, itemId);
    return owner && owner->SetCondimentColor(GetDatabase(), GetStationNumber(), orderId, itemId, condimentId,
                                             attribute, value != 0);
}

bool CTwoUserMode::DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId,
                                   int value)
{
    CKDSUser* owner = Owner(orderId, itemId);
    return owner && owner->DeleteCondiment(GetDatabase(), GetStationNumber(), &m_changes, orderId, itemId,
                                           condimentId, value != 0);
}

int CTwoUserMode::AddCondiment(CCondimentXml* condiment, int value)
{
    // A condiment belongs to whoever owns its item, so the item must have been added first;
    // otherwise the answer is -1. The null test guards the reads of its IDs.
    CKDSUser* owner = condiment ? Owner(condiment->OrderID, condiment->ItemID) : nullptr;
    if (!owner)
        return -1;
    return owner->AddCondiment(GetDatabase(), GetStationNumber(), &m_changes, condiment, value != 0) >= 0 ? 1 : -1;
}

bool CTwoUserMode::HasOrder(const QString& orderId, COrders** holder)
{
    // A parked order is held too, as on a one-user station: the POS's
    // changes and its delete must reach it.
    COrders* list = GetOrderHolder(orderId, nullptr);
    // Parked lists are tried just when no main list has the order, and the first match is kept.
    // The holder is written even when nothing was found, and is then null.
    for (CKDSUser* user : {&m_userA, &m_userB}) {
        if (!list && user->IsParked(orderId))
            list = &user->GetView().GetParkedOrders();
    }
    if (holder)
        *holder = list;
    return list != nullptr;
}

COrder* CTwoUserMode::FindOrder(const QString& orderId)
{
    // Searches the main lists, so a parked order gives null here although HasOrder reports it. For
    // an order held by both users this is A's part.
    COrders* list = GetOrderHolder(orderId, nullptr);
    return list ? list->FindOrder(orderId) : nullptr;
}

bool CTwoUserMode::ClearOrders()
{
    m_userA.ClearOrders();
    return m_userB.ClearOrders();
}

void CTwoUserMode::LoadOrdersFromDatabase()
{
    m_userA.LoadOrdersFromDatabase(GetDatabase(), GetStationNumber());
    m_userB.LoadOrdersFromDatabase(GetDatabase(), GetStationNumber());
    // Both lists are loaded before the refresh; -1 is neither user's index and so stands for both.
    Refresh(-1);
}

void CTwoUserMode::ResetOrderTimes()
{
    m_userA.GetView().ResetOrderTimes();
    m_userB.GetView().ResetOrderTimes();
}

void CTwoUserMode::PromptOrderStatus(const QString& orderId)
{
    GetFocusedUser().PromptOrderStatus(GetDevice(), 0, orderId, m_options.beepPitch);
}

void CTwoUserMode::SetDatabase(CBackupDB* database)
{
    CUserMode::SetDatabase(database);
    for (CKDSUser* user : {&m_userA, &m_userB}) {
        user->SetDatabase(database);
        user->SetStationNumber(GetStationNumber());
    }
}

bool CTwoUserMode::IsShowingPicture()
{
    return m_userA.IsBuildCardMode() || m_userB.IsBuildCardMode();
}

int CTwoUserMode::GetFormatDisplayType(int format)
{
    return m_options.formatSizes.SizeOf(format);
}

QRect CTwoUserMode::GetMainWindowRect()
{
    return UserViewQueries::ViewRect(m_userA);
}

// ---- Printer -------------------------------------------------------------

void CTwoUserMode::SetPrinterStatus(int port, int status)
{
    // A report for a port other than the one this printer takes its status from is dropped.
    SetReportedPrinterStatus(m_printer, port, status);
}

int CTwoUserMode::GetPrinterPort()
{
    // Ports 1 and 2 are passed on as they are; another number, say 3, is reported as 0.
    return ReportedPrinterPort(m_printer);
}

int CTwoUserMode::GetPrinterStatus()
{
    return m_printer.GetStatus();
}

void CTwoUserMode::ResetPrinter()
{
    m_printer.ResetPrinter();
}

void CTwoUserMode::SetPrinterFastMode(bool on)
{
    m_printer.SetLargeBudget(on);
}

// ---- Screen --------------------------------------------------------------

void CTwoUserMode::OnControllerReset(int)
{
    GetFocusedUser().OnControllerReset();
    RedrawBoth(m_focus);
}

void CTwoUserMode::ToggleSummary(int user)
{
    CKDSUser& target = GetUser(user);
    target.ToggleSummary();
    // The open summary covers the other user's half too, so closing it needs both halves redrawn.
    // Opening it needs no such redraw, since Draw then lets its user draw alone.
    if (!target.IsSummaryMode())
        RedrawBoth(user);
}

void CTwoUserMode::SetStatusBarPicture(const QByteArray& picture, int which)
{
    m_userA.GetView().SetStatusBarPicture(picture, which);
    m_userB.GetView().SetStatusBarPicture(picture, which);
}

void CTwoUserMode::SetFullRedraw(bool on)
{
    // The flag ends up in each user's blink setting; no redraw is asked for here.
    m_userA.GetSettings().blinkEnabled = on;
    m_userB.GetSettings().blinkEnabled = on;
}

void CTwoUserMode::RedrawAll()
{
    m_userA.GetNameBox().SetDirty(1);
    m_userB.GetNameBox().SetDirty(1);
    m_title.Invalidate();
    Unfocused().RedrawAll();
    GetFocusedUser().RedrawAll();
}

bool CTwoUserMode::Refresh()
{
    Refresh(-1);
    return true;
}

void CTwoUserMode::Refresh(int which)
{
    if (which == 0 || which == 1) {
        GetUser(which).GetView().RefreshOrders();
    } else {
        Unfocused().RefreshOrders();
        GetFocusedUser().RefreshOrders();
    }
    // The focused user's statistics are updated even if the refresh was for the other user.
    GetFocusedUser().UpdateBumpStatistics(true);
}

bool CTwoUserMode::Draw(CVX7Socket* link)
{
    CUserMode::Draw(link);
    m_title.Draw(link);
    CKDSUser& focused = GetFocusedUser();
    CKDSUser& unfocused = Unfocused();
    // These windows cover the whole screen, whichever user opened one (the
    // second user's keys open theirs without the focus): its user draws
    // alone, or the other's changed lines would land on top of it.
    const auto coversScreen = [](const CKDSUser& user) {
        return user.IsHelpMode() || user.IsSummaryMode() || user.IsParkedMode() || user.IsSortMode();
    };
    const bool focusedCovers = coversScreen(focused);
    // If both users have such a window open, the focused one wins. So there are three cases:
    // neither covers and both draw, the focused one last; the focused one covers and draws alone;
    // or the unfocused one covers and draws alone, without the pause.
    const bool unfocusedCovers = !focusedCovers && coversScreen(unfocused);
    // A short pause spaces the two users' draws on the one link; it is
    // taken only here, so a pass over many stations does not add it up.
    if (!focusedCovers && unfocused.Draw(link, GetDevice(), GetDatabase(), GetStationNumber(), true)
        && !unfocusedCovers)
        Clock::current().sleep(UsersDrawPause);
    if (!unfocusedCovers)
        focused.Draw(link, GetDevice(), GetDatabase(), GetStationNumber(), true);
    // Comes after both users' draws so that the banner is not painted over, and is sent even when
    // the other user's window covers the screen.
    focused.DrawPendingBanner(link);
    m_printer.Flush(link);
    return true;
}

void CTwoUserMode::ReleaseKeys(CKDSUser& user, CKeyboardStatus* keys)
{
    // The user's key state and the keyboard's are separate and both must be cleared, or the
    // finished command's keys would still count as held. The keyboard is null when RunCommand
    // replays a touched status digit as a key press.
    user.GetKeyEvent().ResetAll();
    if (keys)
        keys->Reset();
}

bool CTwoUserMode::OnKey(int code, int make, CKeyboardStatus* keys)
{
    // User and index are taken once, before the command runs. A command that moves the focus would
    // otherwise have the wrong user's keys released afterwards.
    CKDSUser& user = GetFocusedUser();
    const int index = IndexOf(user);
    CKDSKeyEvent& keyMap = user.GetKeyEvent();
    if (keyMap.IsBlinkPending()) {
        // Any key only clears the waiting message.
        ExecuteCommand(index, keyMap.Dispatch(code, user.GetView().GetScreenMode(), make, keys));
        ReleaseKeys(user, keys);
        return true;
    }
    // Text already typed switches the key map to numeric input before the dispatch, so the mode is
    // in force for this very key.
    if (!keyMap.GetInputText().isEmpty())
        keyMap.SetNumericInput(true);
    const int command = keyMap.Dispatch(code, user.GetView().GetScreenMode(), make, keys);
    // A negative number means the key led to no command. The held keys are then left alone, and
    // false tells the caller that the key was not used.
    if (command < 0)
        return false;
    ExecuteCommand(index, command);
    ReleaseKeys(user, keys);
    return true;
}

void CTwoUserMode::OnTouch(int column, int row)
{
    QString orderId;
    QString itemId;
    int index = 0;
    // User A's view is asked first, and B's just when A's answers NoCommand. The station's focus
    // is not moved here: the touched index goes along with the command, and RunCommand sends some
    // commands to the focused user instead.
    int command = m_userA.GetView().OnTouch(column, row, &orderId, &itemId);
    if (command == NoCommand) {
        index = 1;
        command = m_userB.GetView().OnTouch(column, row, &orderId, &itemId);
        if (command == NoCommand)
            return;
    }
    CKDSUser& touched = GetUser(index);
    // These two touches concern an order or an item inside the touched half, so they are settled
    // here and do not pass through ExecuteCommand or its note of a change.
    if (command == CmdTouch503)
        touched.FocusOrder(orderId);
    else if (command == CmdTouch504)
        touched.GetView().GetMainOrders().SetSelectedItemID(itemId);
    else
        ExecuteCommand(index, command);
    touched.GetKeyEvent().ResetAll();
}

// ---- Settings and layout ---------------------------------------------------

void CTwoUserMode::LoadSettings(CVXSetting& setting, int user)
{
    // User B's own call brings only B's settings; the station's come with A's.
    if (user == 1)
        m_userB.LoadUserSettings(setting, 1);
    else
        LoadSettings(setting);
}

void CTwoUserMode::LoadSettings(CVXSetting& setting)
{
    LoadKeyTables();
    m_splitMethod = setting.GetSplitScreenMethod();
    m_title.LoadSettings(setting);
    m_userA.LoadUserSettings(setting, 0);
    m_userB.LoadUserSettings(setting, 1);
    SetStationFunction(setting.GetStationFunction());
    // Loading the station's settings puts the focus back on user A, whoever had it before. Loading
    // B's settings alone leaves the focus where it is.
    SetFocus(0);
    m_printer.LoadSettings(&setting);
    m_options.Load(setting);
    SetCodePage(setting.GetStationOptionInt(StationOptions::CodePage, 0));
}

void CTwoUserMode::LayoutScreen(int displayType, CVXSetting* setting)
{
    // The zeros stand for no share given. With settings they are replaced by the configured sizes;
    // without, the zero denominators make Layout fall back to one half each.
    Layout(displayType, setting, 0, 0, 0, 0);
}

bool CTwoUserMode::Layout(int displayType, CVXSetting* setting, int aNumerator, int aDenominator, int bNumerator,
                          int bDenominator)
{
    SetDisplayType(displayType);
    // Kept before the settings are read, so that a change of split direction alone, with the same
    // shares, still leads to a new layout.
    const int previousSplit = m_splitMethod;
    if (setting) {
        SetCodePage(setting->GetStationOptionInt(StationOptions::CodePage, 0));
        m_splitMethod = setting->GetSplitScreenMethod();
    }
    int columns = 0;
    int rows = 0;
    if (!GetScreenGrid(displayType, columns, rows))
        return false;
    m_title.SetRect(0, 0, columns - 1, 1);

    Shares shares{aNumerator, aDenominator, bNumerator, bDenominator};
    if (setting) {
        // One bad index discards both shares, because a valid one beside a default might not fit:
        // sizes 2 and 1 give two thirds and one third, but 2 and 7 give two halves.
        if (!shareOf(setting->GetScreenSize(SettingUserIndex::A), shares[0], shares[1]) ||
            !shareOf(setting->GetScreenSize(SettingUserIndex::B), shares[2], shares[3]))
            shares = {1, 2, 1, 2};
    }
    // A share without a denominator would divide by zero; half is the rule
    // for a share that makes no sense.
    if (shares[1] <= 0 || shares[3] <= 0)
        shares = {1, 2, 1, 2};
    // False tells the caller that the screen already has this layout. The screen mode counts too,
    // as the same shares on another grid need new rectangles.
    if (shares == m_appliedShares && !IsScreenModeDirty() && previousSplit == m_splitMethod)
        return false;
    // Remembered for ChangePanelFormat, which passes these shares back without settings so that a
    // new screen size keeps the split.
    m_appliedShares = shares;
    // Edges are inclusive. On a grid of 80 by 25 this is columns 0 to 79 and rows 1 to 23: row 0
    // belongs to the title, and the last row is left out.
    const KDSRect area{0, 1, columns - 1, rows - 2};
    if (m_splitMethod == 0)
        LayOutStacked(area, shares);
    else
        LayOutSideBySide(area, shares);
    return true;
}

void CTwoUserMode::LayOutStacked(const KDSRect& area, const Shares& shares)
{
    const int x1 = area.left;
    const int y1 = area.top;
    const int x2 = area.right;
    const int y2 = area.bottom;
    // Just A's share sets the split; B takes the rest, with any remainder of the division. For
    // rows 1 to 23 and one half, heightA is 21 / 2 = 10, so A gets rows 1 to 11 and B rows 12 to
    // 23. Column 0 stays free for the names.
    const int heightA = (y2 - y1 - 1) * shares[0] / shares[1];
    m_userA.GetView().GetOrderWindow().UseBorderFooter();
    m_userA.GetView().SetRect({x1 + 1, y1, x2, y1 + heightA}, area);
    m_userB.GetView().SetRect({x1 + 1, y1 + heightA + 1, x2, y2}, area);
    // Places one user's name in the left column: the box beside the view, and the text written
    // downwards inside it, which is why the text's width is its length in rows. The user is held
    // by reference so that the setters reach the real one.
    struct Strip {
        CKDSUser& user;
        int top;
        int height;
        int textTop;
        int textLength;
    };
    // Each box is as high as its view. With the rows above, A's box starts at 1 and is 11 high,
    // with 7 cells of text from row 3; B's starts at 12 and is 12 high, with 9 cells from row 13.
    const Strip strips[] = {{m_userA, y1, heightA + 1, y1 + 2, heightA - 3},
                            {m_userB, y1 + heightA + 1, y2 - y1 - heightA, y1 + heightA + 2, y2 - y1 - heightA - 3}};
    for (const Strip& strip : strips) {
        strip.user.GetView().SetStatusBarTouchPictures(false);
        CKDSBox& box = strip.user.GetNameBox();
        box.SetX(x1);
        box.SetY(strip.top);
        box.SetWidth(1);
        box.SetHeight(strip.height);
        CKDSTextBox& text = strip.user.GetNameText();
        text.SetVertical();
        text.SetX(x1);
        text.SetY(strip.textTop);
        text.SetWidth(strip.textLength);
    }
}

void CTwoUserMode::LayOutSideBySide(const KDSRect& area, const Shares& shares)
{
    // Again B takes what A leaves. With 80 columns and one half, widthA is 79 / 2 = 39, so A has
    // columns 0 to 39 and B 40 to 79. Both start one row below the area's top.
    const int widthA = (area.right - area.left) * shares[0] / shares[1];
    m_userA.GetView().GetOrderWindow().UseLineFooter();
    m_userA.SetRect({area.left, area.top + 1, area.left + widthA, area.bottom}, area);
    m_userB.SetRect({area.left + widthA + 1, area.top + 1, area.right, area.bottom}, area);
}

void CTwoUserMode::ShowInfoMessage(int user, const QString& text)
{
    GetUser(user).ShowInfoMessage(text, m_options.beepPitch);
}

void CTwoUserMode::SetFooterMessage(int user, const QString& text)
{
    GetUser(user).GetView().SetFooterMessage(text);
}

// ---- Layout preview ------------------------------------------------------

int CTwoUserMode::GetPageOrderIds(int user, QStringList& ids)
{
    // Goes through the helpers that take a single user, as the other preview queries do, so
    // picking the user by index is the one step that belongs to the split screen.
    return UserViewQueries::PageOrderIds(GetUser(user), ids);
}

int CTwoUserMode::CountOrdersAfterPage(int user)
{
    return UserViewQueries::OrdersAfterPage(GetUser(user));
}

int CTwoUserMode::CountOrdersBeforePage(int user)
{
    return UserViewQueries::OrdersBeforePage(GetUser(user));
}

int CTwoUserMode::LookupOrderLine(int user, int column, int row, QString* orderId, QString* element)
{
    return UserViewQueries::OrderLineAt(GetUser(user), column, row, orderId, element);
}

QRect CTwoUserMode::GetViewRect(int user)
{
    return UserViewQueries::ViewRect(GetUser(user));
}

QRect CTwoUserMode::GetUserRect(int user)
{
    const CKDSBox& box = GetUser(user).GetNameBox();
    return QRect(QPoint(box.GetX(), box.GetY()), QPoint(box.GetX() + 1, box.GetY() + box.GetHeight()));
}

QRect CTwoUserMode::GetUserArea(int user)
{
    const QRect screen = GetScreenArea();
    if (screen.isNull())
        return {};
    // The user's view with its name label, stretched to the screen's edges
    // where no other user lies; the first user's part takes the title row.
    const KDSRect view = GetUser(user).GetViewRect();
    // Side by side, each user owns full columns from the title row to the bottom, so the title row
    // is shared out between them.
    if (m_splitMethod != 0)
        return QRect(QPoint(view.left, 0), QPoint(view.right, screen.bottom()));
    // Stacked, the areas start at column 0 to take in the name column. With A's view ending on row
    // 11 and B's starting on 12, A owns rows 0 to 11 and B row 12 to the screen's end.
    if (user == 0)
        return QRect(QPoint(0, 0), QPoint(view.right, view.bottom));
    return QRect(QPoint(0, view.top), QPoint(view.right, screen.bottom()));
}

QRect CTwoUserMode::GetTitleArea()
{
    return UserViewQueries::ToQRect(m_title.GetRect());
}

std::array<QRect, 4> CTwoUserMode::GetFooterFields(int user)
{
    return UserViewQueries::FooterFields(GetUser(user));
}

QRect CTwoUserMode::GetUserLabelArea(int user)
{
    const CKDSBox& box = GetUser(user).GetNameBox();
    // Uses the box's own width where GetUserRect adds a fixed 1. LayOutStacked sets that width to
    // 1, so the two agree there and can differ just in the side-by-side split.
    return QRect(QPoint(box.GetX(), box.GetY()), QPoint(box.GetX() + box.GetWidth(), box.GetY() + box.GetHeight()));
}

QRect CTwoUserMode::GetOrderArea(int user)
{
    return UserViewQueries::OrderArea(GetUser(user));
}

bool CTwoUserMode::FindOrderPanelCell(int user, int column, int row, int& panelColumn, int& panelRow)
{
    return UserViewQueries::FindOrderPanelCell(GetUser(user), column, row, panelColumn, panelRow);
}
