/*
 * Writes an order as XML, header first and items after it. The header goes to the document's root,
 * enters a new Order element and stays inside it, and the item list continues from there. A header
 * that cannot be created ends the write, so no items go out without one.
 */
#include "orders/Order.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"
#include "common/XML.h"

bool COrder::WriteXmlHeader(CXML& document) const
{
    document.GoToRoot();
    if (!document.CreateChild(QStringLiteral("Order"), true))
        return false;
    // "2" tells the POS the order is gone, "3" that nothing is left of it.
    const QString transType = IsDeleted() ? QStringLiteral("2")
                              : GetItemCount() == 0 ? QStringLiteral("3")
                                                    : QStringLiteral("1");
    document.AddTextChild(QStringLiteral("ID"), GetID());
    document.AddTextChild(QStringLiteral("PosTerminal"), GetPosTerminal());
    // Deletion is tested before the count, so a deleted order without items gives "2", not "3".
    document.AddTextChild(QStringLiteral("TransType"), transType);
    document.AddTextChild(QStringLiteral("OrderStatus"), QString::number(GetStatus()));
    document.AddTextChild(QStringLiteral("OrderType"), GetOrderType());
    document.AddTextChild(QStringLiteral("ServerName"), m_state.caption.GetServerName());
    document.AddTextChild(QStringLiteral("Destination"), m_state.caption.GetDestination());
    document.AddTextChild(QStringLiteral("GuestTable"), m_state.caption.GetGuestTable());
    document.AddTextChild(QStringLiteral("Received_Time"), FormatDateTime(GetReceivedTime()));
    document.AddTextChild(QStringLiteral("Restored_Time"), FormatDateTime(m_state.restoredTime));
    // The time of writing, not a stored value: writing the same order twice can give two times.
    document.AddTextChild(QStringLiteral("Bumpoff_Time"), FormatDateTime(Clock::current().now()));
    if (!m_state.messages.isEmpty()) {
        document.CreateChild(QStringLiteral("OrderMessages"), true);
        document.AddTextChild(QStringLiteral("Count"), QString::number(m_state.messages.size()));
        // Two messages give Count 2, then S0 and S1.
        for (int i = 0; i < m_state.messages.size(); ++i)
            document.AddTextChild(QStringLiteral("S") + QString::number(i), m_state.messages.at(i));
        // Back to the order element, so that the items do not land among the messages.
        document.GoToParent();
    }
    return true;
}

bool COrder::WriteXml(CXML& document) const
{
    return WriteXmlHeader(document) && m_items.WriteXml(document);
}
