/*
 * Turns calls on a station's user mode into log lines, with just enough state behind them for
 * callers to carry on. Most overrides format their arguments, pass the line to Record and return a
 * fixed answer; no order, item or condiment is stored, so lookups find nothing even after an add.
 * A few also act: adding an order raises the count, printer calls update the printer fields, and
 * drawing and loading settings call into the base. At the end, a factory object hands such modes
 * to the stations and tracks the living ones through each mode's onDestroyed hook.
 */
#include "RecordingUserMode.h"

#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "common/VXSetting.h"
#include "orders/Order.h"
#include "stations/UserModeFactory.h"

#include <algorithm>

namespace {

// Station option CDPG.
constexpr int kCodePageOption = 14;

QString Flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

RecordingUserMode::~RecordingUserMode()
{
    // An empty std::function throws when called, hence the test. The hook runs before the members
    // are destroyed, so the mode's own fields can still be read in it.
    if (onDestroyed)
        onDestroyed();
}

bool RecordingUserMode::SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines,
                                           int value)
{
    // Lines are joined with a bar: "a" and "b" for order 7, item 3, value 1 give
    // "SetItemPremodifier(7,3,a|b,1)".
    Record(QStringLiteral("SetItemPremodifier(%1,%2,%3,%4)").arg(orderId, itemId, lines.join('|')).arg(value));
    return true;
}

void RecordingUserMode::OnPrepStationEvent(int sourceStation, COrder* order, CItem*, int code)
{
    // The item is not logged, so calls that differ just in it leave equal lines; a missing order
    // shows as "null".
    Record(QStringLiteral("OnPrepStationEvent(%1,%2,%3)")
               .arg(sourceStation)
               .arg(order ? order->GetID() : QStringLiteral("null"))
               .arg(code));
}

void RecordingUserMode::OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder*,
                                       int value)
{
    // Markers are filled lowest number first, so the args must follow the order of the line; the
    // order pointer is left out of it.
    Record(QStringLiteral("OnMirrorAction(%1,%2,%3,%4,%5)").arg(user).arg(code).arg(orderId, itemId).arg(value));
}

bool RecordingUserMode::SetOrderParked(const QString& orderId, bool parked)
{
    Record(QStringLiteral("SetOrderParked(%1,%2)").arg(orderId, Flag(parked)));
    return true;
}

int RecordingUserMode::GetOrderPendingQty(const QString& orderId)
{
    // Answers 0 whatever pendingTotal holds; that field feeds GetPendingQtyTotal alone.
    Record(QStringLiteral("GetOrderPendingQty(%1)").arg(orderId));
    return 0;
}

int RecordingUserMode::GetOrderItemCount(const QString& orderId)
{
    Record(QStringLiteral("GetOrderItemCount(%1)").arg(orderId));
    return 0;
}

void RecordingUserMode::UpdateOrderMessages(const QString& orderId, const QStringList& lines)
{
    Record(QStringLiteral("UpdateOrderMessages(%1,%2)").arg(orderId, lines.join('|')));
}

void RecordingUserMode::SetOrderMessages(const QString& orderId, const QStringList& lines)
{
    Record(QStringLiteral("SetOrderMessages(%1,%2)").arg(orderId, lines.join('|')));
}

void RecordingUserMode::BeginTransaction(const QString& orderId)
{
    Record(QStringLiteral("BeginTransaction(%1)").arg(orderId));
}

// Each call is logged, but with printerPort at its default 1, SetPrinterStatus(1,3) makes
// GetPrinterStatus answer 3 while SetPrinterStatus(2,3) leaves it alone.
void RecordingUserMode::SetPrinterStatus(int port, int status)
{
    Record(QStringLiteral("SetPrinterStatus(%1,%2)").arg(port).arg(status));
    // The ticket printer keeps only its own port's status.
    if (port == printerPort)
        printerStatus = status;
}

bool RecordingUserMode::OnKey(int code, int make, CKeyboardStatus* keys)
{
    // The code is written in lower-case hex without padding, so 27 becomes 0x1b; of keys, the line
    // tells just whether a pointer came.
    Record(QStringLiteral("OnKey(0x%1,%2,%3)").arg(code, 0, 16).arg(make).arg(keys ? "keys" : "null"));
    return true;
}

void RecordingUserMode::SetStatusBarPicture(const QByteArray& picture, int which)
{
    Record(QStringLiteral("SetStatusBarPicture(%1 bytes,%2)").arg(picture.size()).arg(which));
}

void RecordingUserMode::SetPrinterFastMode(bool on)
{
    Record(QStringLiteral("SetPrinterFastMode(%1)").arg(Flag(on)));
    fastPrinter = on;
}

std::unique_ptr<COrder> RecordingUserMode::RemoveOrder(const QString& orderId)
{
    // Hands back no order, even for an id given to AddOrder, and leaves orderCount as it was.
    Record(QStringLiteral("RemoveOrder(%1)").arg(orderId));
    return nullptr;
}

bool RecordingUserMode::ClearOrders()
{
    Record(QStringLiteral("ClearOrders"));
    return true;
}

void RecordingUserMode::SetOrderStatus(const QString& orderId, int status)
{
    Record(QStringLiteral("SetOrderStatus(%1,%2)").arg(orderId).arg(status));
}

bool RecordingUserMode::GetItemDetails(const QString& orderId, const QString& itemId, CItemXml&)
{
    // The details argument is left untouched, so on false the caller's record still holds what it
    // held before.
    Record(QStringLiteral("GetItemDetails(%1,%2)").arg(orderId, itemId));
    return false;
}

bool RecordingUserMode::HasOrder(const QString& orderId, COrders**)
{
    // The holder is not written, so a caller must go by the false answer and not read it.
    Record(QStringLiteral("HasOrder(%1)").arg(orderId));
    return false;
}

bool RecordingUserMode::DeleteOrder(const QString& orderId, int first, int second)
{
    Record(QStringLiteral("DeleteOrder(%1,%2,%3)").arg(orderId).arg(first).arg(second));
    return true;
}

bool RecordingUserMode::SetUserInfo(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetUserInfo(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

bool RecordingUserMode::SetTable(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetTable(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

bool RecordingUserMode::SetServerName(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetServerName(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

bool RecordingUserMode::SetTerminal(const QString& orderId, const QString& text)
{
    Record(QStringLiteral("SetTerminal(%1,%2)").arg(orderId, text));
    return true;
}

bool RecordingUserMode::SetDestination(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetDestination(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

int RecordingUserMode::AddOrder(const QString& orderId, const QString& orderType)
{
    Record(QStringLiteral("AddOrder(%1,%2)").arg(orderId, orderType));
    // Ids are not compared: adding order 7 twice raises orderCount by two.
    ++orderCount;
    return 1;
}

bool RecordingUserMode::ReceiveOrder(std::unique_ptr<COrder>& order)
{
    Record(QStringLiteral("ReceiveOrder(%1)").arg(order ? order->GetID() : QStringLiteral("null")));
    // The ID and the answer are both taken before reset, which destroys the order and leaves the
    // caller's pointer null. A null order is logged as "null" and answers false.
    const bool taken = order != nullptr;
    order.reset();
    return taken;
}

int RecordingUserMode::PassOrderText(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("PassOrderText(%1,%2,%3)").arg(orderId, text).arg(value));
    return m_twoUser ? 1 : 0;
}

bool RecordingUserMode::SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value)
{
    Record(QStringLiteral("SetItemQuantity(%1,%2,%3,%4)").arg(orderId, itemId).arg(quantity).arg(value));
    return true;
}

bool RecordingUserMode::SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value)
{
    Record(QStringLiteral("SetItemName(%1,%2,%3,%4)").arg(orderId, itemId, name).arg(value));
    return true;
}

bool RecordingUserMode::SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value)
{
    // The attribute is in hex and the value in decimal: 31 and 10 end the line as "0x1f,10)".
    Record(QStringLiteral("SetItemColor(%1,%2,0x%3,%4)").arg(orderId, itemId).arg(attribute, 0, 16).arg(value));
    return true;
}

bool RecordingUserMode::HasItem(const QString& orderId, const QString& itemId)
{
    Record(QStringLiteral("HasItem(%1,%2)").arg(orderId, itemId));
    return false;
}

void RecordingUserMode::VoidItem(const QString& orderId, const CItemXml& item)
{
    Record(QStringLiteral("VoidItem(%1,%2)").arg(orderId, item.ID));
}

bool RecordingUserMode::DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int third)
{
    Record(QStringLiteral("DeleteItem(%1,%2,%3,%4,%5)").arg(orderId, itemId).arg(first).arg(second).arg(third));
    return true;
}

int RecordingUserMode::AddItem(CItemXml* item, int value)
{
    // A null item leaves its two fields empty, as in "AddItem(,,5)", and still answers 1.
    Record(QStringLiteral("AddItem(%1,%2,%3)").arg(item ? item->OrderID : QString(), item ? item->ID : QString()).arg(value));
    return 1;
}

COrder* RecordingUserMode::FindOrder(const QString& orderId)
{
    Record(QStringLiteral("FindOrder(%1)").arg(orderId));
    return nullptr;
}

bool RecordingUserMode::SetCondimentName(const QString& orderId, const QString& itemId, const QString& condimentId,
                                         const QString& name, int value)
{
    Record(QStringLiteral("SetCondimentName(%1,%2,%3,%4,%5)").arg(orderId, itemId, condimentId, name).arg(value));
    return true;
}

bool RecordingUserMode::SetCondimentColor(const QString& orderId, const QString& itemId, const QString& condimentId,
                                          int attribute, int value)
{
    Record(QStringLiteral("SetCondimentColor(%1,%2,%3,0x%4,%5)")
               .arg(orderId, itemId, condimentId)
               .arg(attribute, 0, 16)
               .arg(value));
    return true;
}

bool RecordingUserMode::HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId)
{
    Record(QStringLiteral("HasCondiment(%1,%2,%3)").arg(orderId, itemId, condimentId));
    return false;
}

bool RecordingUserMode::DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId,
                                        int value)
{
    Record(QStringLiteral("DeleteCondiment(%1,%2,%3,%4)").arg(orderId, itemId, condimentId).arg(value));
    return true;
}

int RecordingUserMode::AddCondiment(CCondimentXml* condiment, int value)
{
    Record(QStringLiteral("AddCondiment(%1,%2,%3,%4)")
               .arg(condiment ? condiment->OrderID : QString(), condiment ? condiment->ItemID : QString(),
                    condiment ? condiment->ID : QString())
               .arg(value));
    return 1;
}

void RecordingUserMode::RemoveOrderIfEmpty(const QString& orderId)
{
    Record(QStringLiteral("RemoveOrderIfEmpty(%1)").arg(orderId));
}

void RecordingUserMode::PromptOrderStatus(const QString& orderId)
{
    Record(QStringLiteral("PromptOrderStatus(%1)").arg(orderId));
}

bool RecordingUserMode::Draw(CVX7Socket* link)
{
    // The base step runs first; its result is dropped and the answer is true. duringDraw comes
    // after Record, so the hook finds this Draw already in the log.
    CUserMode::Draw(link);
    Record(QStringLiteral("Draw"));
    if (duringDraw)
        duringDraw();
    return true;
}

void RecordingUserMode::LoadSettings(CVXSetting& setting, int user)
{
    Record(QStringLiteral("LoadSettings(%1)").arg(user));
    // What every mode takes from the settings first.
    SetStationFunction(setting.GetStationFunction());
    SetCodePage(setting.GetStationOptionInt(kCodePageOption, 0));
}

void RecordingUserMode::LayoutScreen(int displayType, CVXSetting*)
{
    Record(QStringLiteral("LayoutScreen(%1)").arg(displayType));
    SetDisplayType(displayType);
}

bool RecordingUserMode::Refresh()
{
    Record(QStringLiteral("Refresh"));
    return true;
}

void RecordingUserMode::ShowInfoMessage(int user, const QString& text)
{
    // The text goes in last, so a percent marker inside it stays as written.
    Record(QStringLiteral("ShowInfoMessage(%1,%2)").arg(user).arg(text));
}

void RecordingUserMode::SetFooterMessage(int user, const QString& text)
{
    Record(QStringLiteral("SetFooterMessage(%1,%2)").arg(user).arg(text));
}

RecordingUserModes::RecordingUserModes()
{
    // The lambda captures this, so the object must stay alive and at one address while the factory
    // is set.
    SetUserModeFactory([this](int userMode) {
        auto mode = std::make_unique<RecordingUserMode>(userMode != 0);
        // Taken before the unique_ptr is moved out; it serves as the key by which the hook finds
        // its entry in m_alive.
        RecordingUserMode* made = mode.get();
        // Runs from the mode's destructor on whichever thread deletes it, so it takes the lock. A
        // mode must therefore never be deleted while that thread holds m_lock.
        mode->onDestroyed = [this, made] {
            std::lock_guard lock(m_lock);
            m_alive.erase(std::remove(m_alive.begin(), m_alive.end(), made), m_alive.end());
        };
        std::lock_guard lock(m_lock);
        ++m_created;
        m_alive.push_back(made);
        return std::unique_ptr<CUserMode>(std::move(mode));
    });
}

RecordingUserModes::~RecordingUserModes()
{
    // Replaces the lambda, whose captured pointer would dangle once this object is gone.
    SetUserModeFactory({});
}

int RecordingUserModes::Created() const
{
    std::lock_guard lock(m_lock);
    return m_created;
}

int RecordingUserModes::Alive() const
{
    std::lock_guard lock(m_lock);
    return int(m_alive.size());
}

RecordingUserMode* RecordingUserModes::Last() const
{
    std::lock_guard lock(m_lock);
    // Modes are appended as made, so back() is the newest: with A and B made and B deleted, A is
    // returned. The lock does not outlast the return, so the pointer is good just while its owner
    // keeps the mode.
    return m_alive.empty() ? nullptr : m_alive.back();
}
