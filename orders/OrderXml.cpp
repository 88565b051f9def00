/*
 * Fills the order header record from optional document values. Text fields share ReadText, which
 * records in OrderFieldMask whether a value was given; the status, parked and icon readers set
 * their bits by rules of their own. The transaction type and the messages leave the mask alone.
 */
#include "orders/OrderXml.h"

using namespace DocumentValue;

void COrderXml::ReadText(QString& field, Field bit, const DocValue& value)
{
    // An absent value empties the field and clears its bit, so nothing of an earlier read stays.
    field = value.value_or(QString());
    FieldMask::Set(OrderFieldMask, bit, value.has_value());
}

void COrderXml::ReadPosTerminal(const DocValue& value)
{
    ReadText(PosTerminal, PosTerminalField, value);
}

void COrderXml::ReadOrderStatus(const DocValue& value)
{
    OrderStatus = Number(value);
    // Goes by the number, not by presence: 0 counts as given, a negative status does not.
    SetHasOrderStatus(OrderStatus >= 0);
}

void COrderXml::ReadOrderType(const DocValue& value)
{
    ReadText(OrderType, OrderTypeField, value);
}

void COrderXml::ReadTransType(const DocValue& value)
{
    TransType = Number(value);
}

void COrderXml::ReadDestination(const DocValue& value)
{
    ReadText(Destination, DestinationField, value);
}

void COrderXml::ReadGuestTable(const DocValue& value)
{
    ReadText(GuestTable, GuestTableField, value);
}

void COrderXml::ReadUserInfo(const DocValue& value)
{
    ReadText(UserInfo, UserInfoField, value);
}

void COrderXml::ReadServerName(const DocValue& value)
{
    ReadText(ServerName, ServerNameField, value);
}

void COrderXml::ReadParked(const DocValue& value)
{
    const QString flag = value.value_or(QString()).trimmed().toUpper();
    Parked = flag == QLatin1String("YES") || flag == QLatin1String("1");
    // Present at all counts: "NO" is a change a modify must carry.
    SetHasParked(value.has_value());
}

void COrderXml::ReadIconIndex(const DocValue& value)
{
    IconIndex = ShortNumber(value.value_or(QString()).trimmed(), -1);
    // The bit tells only that a value was given, whatever number came of it.
    SetHasIconIndex(value.has_value());
}

void COrderXml::ReadOrderMessages(const DocValueList& messages)
{
    OrderMessages = CountedList(messages);
}
