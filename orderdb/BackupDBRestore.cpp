#include "orderdb/BackupDB.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"
#include "common/Log.h"
#include "common/TextHelpers.h"
#include "orders/Order.h"
#include "orders/Orders.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

const QString orderKey = QStringLiteral("station=? and user=? and orderid=?");

bool IsFlagSet(const QString& text)
{
    return text == QLatin1String("T");
}

} // namespace

std::unique_ptr<COrder> CBackupDB::LoadOrder(int station, int user, const QString& orderID)
{
    auto order = std::make_unique<COrder>();
    {
        CppSQLite3Query row = Query(QStringLiteral("select * from orders where ") + orderKey,
                                    {station, user, orderID});
        if (row.IsEof())
            return nullptr;
        order->SetID(GetTextField(row, QStringLiteral("serialid"), QString()));
        order->SetStatus(GetIntField(row, QStringLiteral("status"), 0));
        order->SetPosTerminal(GetTextField(row, QStringLiteral("terminal"), QString()));
        order->SetOrderType(GetTextField(row, QStringLiteral("ordtype"), QString()));
        QDateTime received = GetDateField(row, QStringLiteral("stdt"));
        if (!received.isValid()) {
            // One unreadable row must not keep the other orders from loading.
            theLog.WriteError(QStringLiteral("order %1 of station %2 has no readable start time; now is taken")
                                  .arg(orderID, QString::number(station)));
            received = Clock::current().now();
        }
        order->SetReceivedTime(received);

        COrderCaption& caption = order->GetCaption();
        caption.SetDestination(GetTextField(row, QStringLiteral("dest"), QString()));
        caption.SetServerName(GetTextField(row, QStringLiteral("svrname"), QString()));
        caption.SetGuestTable(GetTextField(row, QStringLiteral("tbl"), QString()));
        caption.SetUserInfo(GetTextField(row, QStringLiteral("usrstr"), QString()));

        order->SetParked(IsFlagSet(GetTextField(row, QStringLiteral("f0"), QString())));
        order->SetIconIndex(TextToInt(GetTextField(row, QStringLiteral("f1"), QString()), -1));
        caption.SetStatusChanged(IsFlagSet(GetTextField(row, QStringLiteral("f2"), QString())));
        const QString prepStart = GetTextField(row, QStringLiteral("f3"), QString());
        order->SetPrepStartTime(prepStart.isEmpty() ? GetNullDate() : ParseDateText(prepStart));
        QStringList messages;
        if (SplitLines(GetTextField(row, QStringLiteral("ordmsg"), QString()), &messages))
            order->SetMessages(messages);
    }

    QStringList itemIDs;
    if (GetItemIds(station, user, orderID, itemIDs) > 0) {
        for (const QString& itemID : itemIDs) {
            if (auto item = LoadItem(station, user, orderID, itemID))
                order->AddItem(std::move(item));
        }
        int itemCount = 0, addonGroupCount = 0, addonCount = 0;
        if (GetItemCounts(station, user, orderID, itemCount, addonGroupCount, addonCount))
            order->SetItemCounters(itemCount, addonGroupCount, addonCount);
    }
    return order;
}

int CBackupDB::LoadOrders(int station, int user, COrders* orders, COrders* parked)
{
    if (!orders)
        return 0;
    QStringList ids;
    if (GetOrderIds(station, user, ids) <= 0)
        return 0;
    for (const QString& id : ids) {
        std::unique_ptr<COrder> order = LoadOrder(station, user, id);
        if (!order)
            continue;
        if (order->IsParked() && parked) {
            parked->AddOrMerge(std::move(order), true);
        } else {
            order->UpdatePrepDelays(this);
            orders->AddOrMerge(std::move(order), true);
        }
    }
    return orders->GetCount();
}

bool CBackupDB::RestoreOrder(int station, int user, const COrder* order)
{
    if (!order)
        return false;
    const QString id = order->GetID();
    AddOrder(station, user, id, order->GetOrderType(), id, order->GetReceivedTime());
    SetOrderParked(station, user, id, order->IsParked());

    std::vector<SqlCommand> status;
    SetOrderStatus(station, user, id, order->GetStatus(), &status);
    for (const SqlCommand& command : status)
        ExecuteCommand(command);
    const COrderCaption& caption = order->GetCaption();
    for (const char* table : {"orders", "st_orders"}) {
        ExecuteSql(QStringLiteral("update %1 set dest=?, svrname=?, tbl=?, usrstr=? where ")
                           .arg(QLatin1String(table))
                       + orderKey,
                   {caption.GetDestination(), caption.GetServerName(), caption.GetGuestTable(),
                    caption.GetUserInfo(), station, user, id});
    }

    for (int i = 0; i < order->GetItemCount(); ++i) {
        const CItem* item = order->GetItemAt(i);
        if (!item || item->IsRemoved())
            continue;
        const QString itemID = item->GetElementID().GetItemID();
        // Released on every way out, a failing statement included.
        Guard guard(m_lock);
        // A restore over rows that are still there adds nothing twice.
        if (!ItemExists(station, user, id, itemID)) {
            ExecuteSql(QStringLiteral("insert into items(station,user,orderid,serialid,itemid,addon,qty,category,"
                                      "name,attr,marked,premod) values(?,?,?,?,?,?,?,?,?,?,?,?)"),
                       {station, user, id, item->GetID(), itemID, item->IsAddon() ? 1 : 0, item->GetCurrentQty(),
                        item->GetCategory(), item->GetName(), item->GetAttr(), int(item->GetState()),
                        JoinLines(item->GetPremodifiers())});
        }
        for (int c = 0; c < item->GetCondimentCount(); ++c) {
            const CCondiment* condiment = item->GetCondimentAt(c);
            if (!condiment)
                continue;
            const QString number = condiment->GetElementID().GetCondimentNo();
            if (CondimentExists(station, user, id, itemID, number))
                continue;
            ExecuteSql(QStringLiteral("insert into condiments(station,user,orderid,itemid,serialid,cndmtid,action,"
                                      "name,attr,premsg) values(?,?,?,?,?,?,?,?,?,?)"),
                       {station, user, id, itemID, condiment->GetID(), number, int(condiment->GetAction()),
                        condiment->GetName(), condiment->GetAttr(), JoinLines(condiment->GetPremodifiers())});
        }
    }
    return true;
}
